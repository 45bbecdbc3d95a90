#pragma once
// One mapping from a Qt key event to the key code the window logic works with.

class QKeyEvent;

// Tab and Backtab 9, Return 13, keypad Enter 3, Escape 27, Left 28, Right 29,
// Up 30, Down 31; any other key gives the code of the first character of its
// text (the whole character, also one beyond U+FFFF), or 0 when it has none.
// Control combinations give 0: Qt reports Ctrl+C as the character 3, which
// must never be taken for Enter; they go to the field as usual.
int window_key_code(const QKeyEvent* e);
