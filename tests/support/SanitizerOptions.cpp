// Address-sanitizer defaults of the test executables.
//
// A handler that a test adds with a capture of its locals can still be raised after the test's
// body, by the teardown of the engine (a page resets itself when it goes, as at the player's exit).
// Without the use-after-return check that write lands in a dead stack frame unseen, and only the
// optimised build crashes on it.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }
