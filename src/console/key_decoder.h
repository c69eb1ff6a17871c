// Turns the bytes a terminal sends for key presses into the PC's key texts: one character code,
// or NUL and a PC scan code. Pure: bytes in, keys out, no I/O and no clock; the caller says when
// the terminal has gone quiet (timeout), which is how a lone Escape is told from a sequence.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace console {

// Key texts:
//   printable ASCII 32..126     the byte itself
//   1..26 (Ctrl-A..Ctrl-Z)      the byte itself, Ctrl-C (3), Tab (9), Ctrl-J (10), Enter (13)
//                               included; 28..31 too
//   8 or 127                    8, Backspace: terminals send either
//   0 (Ctrl-@, Ctrl-space)      NUL 3, as the PC gives it
//   ESC, then quiet             27
//   UTF-8 character             its code page 437 code; nothing when it has none (the
//                               symbols of codes 1..31 and 127 give those codes, as typing
//                               the code on the PC's keypad with Alt held does)
//
// NUL and a scan code, by key and the modifier held (Shift, Ctrl, Alt):
//             plain Shift Ctrl Alt            plain Shift Ctrl Alt
//   F1..F10   59+i  84+i  94+i 104+i  Up       72    72   141  152
//   F11       133   135   137  139    Down     80    80   145  160
//   F12       134   136   138  140    Left     75    75   115  155
//   Home      71    71    119  151    Right    77    77   116  157
//   End       79    79    117  159    Insert   82    82   146  162
//   Page Up   73    73    132  153    Delete   83    83   147  163
//   Page Down 81    81    118  161    Shift-Tab 15 (with any further modifier too)
// With more than one modifier Alt wins over Ctrl and Ctrl over Shift, as on the PC.
//
// Alt with a key arrives as ESC and the key's character (the terminal's meta prefix):
//   letters of either case  Q16 W17 E18 R19 T20 Y21 U22 I23 O24 P25 A30 S31 D32 F33 G34 H35
//                           J36 K37 L38 Z44 X45 C46 V47 B48 N49 M50
//   digits 1..9, 0          120..129;  minus 130, equals 131
//   other printable         nothing: the PC gives no key for Alt with them
//
// Sequences understood:
//   CSI A B C D H F, SS3 A B C D H F    cursor keys, Home, End; CSI E, CSI G (keypad 5) nothing
//   SS3 P Q R S, CSI 1;m P..S           F1..F4
//   CSI n ~ with n = 1 7 Home, 4 8 End, 2 Insert, 3 Delete, 5 Page Up, 6 Page Down,
//           11..15 F1..F5, 17..21 F6..F10, 23 F11, 24 F12
//   CSI [ A..E                          F1..F5 of the Linux console
//   CSI Z                               Shift-Tab
//   modifiers                           CSI 1;m X, CSI n;m ~ and SS3 m X with m - 1 a bit set of
//                                       Shift 1, Alt 2, Ctrl 4 (other bits ignored); rxvt's
//                                       finals $ (Shift), ^ (Ctrl), @ (Ctrl-Shift) for CSI n,
//                                       its CSI a..d (Shift-arrows) and SS3 a..d (Ctrl-arrows)
//   SS3 M, SS3 X, SS3 j..y              the keypad in application mode: Enter, =, * + , - . /
//                                       and the digits
//
// Swallowed whole, no key: any other CSI (parameters and intermediates up to the final byte,
// so focus reports CSI I / CSI O, SGR mouse CSI < ... M/m and the paste markers CSI 200~ and
// CSI 201~, with the pasted text between them arriving as keys), any other SS3, CSI [ with
// another final, X10 mouse reports CSI M and three raw bytes, OSC, DCS, SOS, PM and APC
// strings (ESC ] P X ^ _) up to BEL or ESC \, CSI 25~..34~ (F13..F20, which terminals assign
// to different shifted keys), malformed UTF-8 and UTF-8 characters without a glyph.
//
// Choices where bytes are ambiguous:
// - ESC followed by a control character, ESC or a byte of 128 or more is Escape on its own;
//   that byte is then decoded afresh. So Escape typed ahead of Enter, Backspace or a second
//   Escape keeps both keys.
// - ESC followed by an introducer and then quiet is Alt with that key: ESC O is Alt-O, ESC P
//   Alt-P, ESC X Alt-X; ESC [, ESC ], ESC ^ and ESC _ give nothing. The same holds when the
//   byte after ESC [ or ESC O cannot continue a sequence.
// - A control character (or a byte of 128 or more) inside a CSI or SS3 ends it unfinished:
//   the part so far is swallowed and the byte is decoded afresh. ESC inside a string ends the
//   string and starts a new sequence, ESC \ being the string's proper end.
// - Quiet while anything else is unfinished swallows it.
// - Held state is a fixed record, not a buffer: a runaway sequence or string costs no memory
//   and is swallowed up to its final byte, its terminator or the next quiet.
//
// Every byte moves the state machine by itself, so the keys of a byte stream do not depend on
// how the stream is split into feed() calls.
class KeyDecoder {
public:
    // Decodes `bytes`; each complete key joins the queue.
    void feed(std::string_view bytes);

    // The terminal sent nothing more within a short wait while pending(): resolves what is held
    // (a lone ESC becomes Escape, see above).
    void timeout();

    // Bytes are held that may be the start of a longer sequence or character.
    bool pending() const { return state_ != State::ground; }

    bool hasKey() const { return !keys_.empty(); }

    // The oldest decoded key; the empty text when none waits.
    std::string takeKey();

private:
    enum class State : std::uint8_t {
        ground,
        escape,         // ESC seen
        sequenceStart,  // ESC [ or ESC O seen, nothing after it yet
        sequence,       // inside a CSI or SS3, before its final byte
        linuxFunction,  // ESC [ [ seen
        mouse,          // ESC [ M seen, raw report bytes follow
        stringStart,    // ESC ] P X ^ or _ seen, nothing after it yet
        string,         // inside a string, before BEL or ESC
        stringEscape,   // ESC inside a string
        utf8,           // inside a UTF-8 character
    };

    // Parameters of a CSI or SS3 as far as the keys need them: up to two numbers.
    struct Parameters {
        int count = 0;
        int values[2] = {-1, -1};  // -1: the field is empty
        bool unusual = false;      // a private marker, a sub-parameter or an intermediate byte
    };

    // Moves the state machine by one byte. Returns false when the byte ended what was held
    // without belonging to it, and must be decoded again in the new state.
    bool consume(unsigned char byte);
    bool consumeGround(unsigned char byte);
    bool consumeEscape(unsigned char byte);
    bool consumeSequenceStart(unsigned char byte);
    bool consumeSequence(unsigned char byte);
    bool consumeLinuxFunction(unsigned char byte);
    bool consumeMouse();
    bool consumeStringStart(unsigned char byte);
    bool consumeString(unsigned char byte);
    bool consumeStringEscape(unsigned char byte);
    bool consumeUtf8(unsigned char byte);

    void startUtf8(unsigned char lead);
    void finishSequence(unsigned char final);
    // Alt with the printable character `c`, or nothing when the PC has no code for it.
    void pushAlt(unsigned char c);
    void pushCharacter(unsigned char code);
    void pushScanCode(std::uint8_t scanCode);

    std::deque<std::string> keys_;
    State state_ = State::ground;
    unsigned char introducer_ = 0;  // '[' or 'O' of a sequence, ']' 'P' 'X' '^' '_' of a string
    Parameters parameters_;
    int mouseBytesLeft_ = 0;
    char32_t character_ = 0;  // UTF-8: the bits gathered so far
    int continuationsLeft_ = 0;
    unsigned char nextLow_ = 0x80;  // UTF-8: the range the next continuation byte must lie in
    unsigned char nextHigh_ = 0xBF;
};

}  // namespace console
