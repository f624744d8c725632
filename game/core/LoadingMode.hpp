// Kinds of the small loading overlay requested with UIEvent::ShowLoading.
#pragma once

enum class LoadingMode {
    Plain = 0,             ///< opaque overlay; the message is not shown
    Text = 1,              ///< overlay with a text line showing the message
    PlainTransparent = 2,  ///< see-through overlay; the message is not shown
};
