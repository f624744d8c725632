// Base class of every message that travels through the event bus.
#pragma once

/// Every message class derives directly from GameEvent and is raised as its own exact class
/// (see EventManager). The base carries no fields and no virtual operations: messages are plain
/// values built by their raiser and handed by const reference to the listeners.
class GameEvent {};
