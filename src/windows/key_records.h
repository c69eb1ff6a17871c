// Turns the console's key records back into the bytes a terminal sends for the keys, which the
// console's key decoder reads as it reads a Linux terminal. Pure: records in, bytes out.
#pragma once

#include <windows.h>

#include <string>

namespace windows {

// A console in virtual-terminal input mode hands over the terminal's bytes one character a
// record; records that carry a virtual key instead (wine's console, or keys typed before the
// mode was set) are given the xterm sequence of their key.
//
// A record's character goes out as UTF-8, after ESC while Alt is held (a terminal's meta
// prefix; AltGr, which Windows reports as right Alt with left Ctrl, is no Alt), and Shift-Tab as
// CSI Z. A record without a character, by its virtual key and with the xterm modifier parameter
// m = 1 + Shift 1 + Alt 2 + Ctrl 4 where m > 1:
//   Up, Down, Right, Left, Home, End   CSI A B C D H F, or CSI 1;m A ...
//   Insert, Delete, Page Up, Page Down CSI 2~ 3~ 5~ 6~, or CSI n;m ~
//   F1..F4                             SS3 P..S, or CSI 1;m P..S
//   F5..F12                            CSI 15~ 17~ 18~ 19~ 20~ 21~ 23~ 24~, or CSI n;m ~
//   Escape                             ESC (ESC ESC with Alt)
//   Ctrl-2, Ctrl-Space                 NUL
// Any other key without a character, a key release and a lone half of a UTF-16 surrogate pair
// give nothing. A record that repeats its key gives its bytes that many times.
class KeyRecordBytes {
public:
    // Appends the bytes of `key` to `bytes`.
    void append(const KEY_EVENT_RECORD& key, std::string& bytes);

private:
    std::string bytesOf(const KEY_EVENT_RECORD& key);
    std::string characterBytes(const KEY_EVENT_RECORD& key);

    // The first half of a character beyond U+FFFF, which comes in a record of its own.
    wchar_t highSurrogate_ = 0;
};

}  // namespace windows
