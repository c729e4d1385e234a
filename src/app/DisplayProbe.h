#pragma once

// True when DISPLAY names an X display that can be opened. The window library aborts when it
// cannot reach the display, so the program asks first and says what is wrong.
bool DisplayReachable();
