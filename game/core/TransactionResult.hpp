// Outcome handed to the completion action of a paid request (livery, horn, screenshot, ...).
#pragma once

enum class TransactionResult {
    Success = 0,
    OutOfMoney = 1,
    Error = 2,
};
