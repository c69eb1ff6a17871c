/*
 * Feeds terminal bytes to a KeyDecoder and checks the keys that come out, each either one PC
 * character code or NUL followed by a scan code. feed() takes bytes in pieces of any size,
 * takeKey() hands out finished keys in order, and timeout() says that the terminal has gone quiet,
 * which settles whatever is still held half read. The tables go through expectCases, with a fresh
 * decoder for every row. The tests at the end cut whole streams at many places and expect the same
 * keys, since where a read happens to end must not matter.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace console {
namespace {

using Keys = std::vector<std::string>;

// Takes an unsigned code because values above 127, such as 130 for e acute, do not fit a signed
// char.
std::string character(unsigned char code) { return std::string(1, static_cast<char>(code)); }
// The braces build a string of exactly two characters. A string made from a literal that begins
// with NUL would come out empty.
std::string scanCode(unsigned char code) { return std::string{'\0', static_cast<char>(code)}; }

// Empties the queue of finished keys; bytes held for an unfinished sequence stay in the decoder.
Keys takeAll(KeyDecoder& decoder) {
    Keys keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

// The keys of `bytes` fed at once, with the terminal going quiet afterwards when `quiet`.
Keys decode(std::string_view bytes, bool quiet = false) {
    // A new decoder each time, so nothing held from one case can leak into the next.
    KeyDecoder decoder;
    decoder.feed(bytes);
    if (quiet) decoder.timeout();
    return takeAll(decoder);
}

// Shows a key list readably in failure messages: NUL-led keys as <n>, others as their code.
std::string show(const Keys& keys) {
    // Up comes out as <72> and the letter a as [97], so an extended key cannot be confused with a
    // character of the same number.
    std::string text;
    for (const std::string& key : keys) {
        if (key.size() == 2 && key[0] == '\0') {
            text.append("<").append(std::to_string(static_cast<unsigned char>(key[1]))).append(">");
        } else {
            for (const char c : key) {
                // Without the cast, code 130 would print as -126 where char is signed.
                text.append("[").append(std::to_string(static_cast<unsigned char>(c))).append("]");
            }
        }
    }
    return text;
}

// The bytes are a std::string so that they can contain NUL, as the Ctrl-@ case needs; such a case
// has to be built with a length, because a plain literal ends at its first NUL.
struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
};

void expectCases(const std::vector<Case>& cases, bool quiet = false) {
    for (const Case& c : cases) {
        // Compares the readable forms rather than the keys, so that a failure prints codes instead
        // of raw control characters.
        EXPECT_EQ(show(decode(c.bytes, quiet)), show(c.keys)) << c.name;
    }
}

TEST(KeyDecoder, PlainKeys) {
    expectCases({
        {"letter", "a", {"a"}},
        {"capital", "Z", {"Z"}},
        {"space", " ", {" "}},
        {"tilde", "~", {"~"}},
        {"several in order", "r1 ", {"r", "1", " "}},
    });
}

// Both bytes that terminals send for Backspace, 8 and 127, become 8, while Enter (13) and Ctrl-J
// (10) stay apart. A NUL byte cannot be a key by itself, since NUL leads the extended keys, so
// Ctrl-@ arrives as NUL and scan code 3.
TEST(KeyDecoder, ControlKeys) {
    expectCases({
        {"Enter", "\r", {character(13)}},
        {"Ctrl-J", "\n", {character(10)}},
        {"Tab", "\t", {character(9)}},
        {"Ctrl-A", "\x01", {character(1)}},
        {"Ctrl-C is a key", "\x03", {character(3)}},
        {"Ctrl-Z", "\x1a", {character(26)}},
        {"Backspace as BS", "\x08", {character(8)}},
        {"Backspace as DEL", "\x7f", {character(8)}},
        {"Ctrl-backslash", "\x1c", {character(28)}},
        {"Ctrl-underscore", "\x1f", {character(31)}},
        {"Ctrl-@", std::string(1, '\0'), {scanCode(3)}},
    });
}

// One key can arrive in several spellings that must give one code. Home has four here: ESC [ H,
// ESC O H in application mode, and the numbered forms ESC [ 1 ~ and ESC [ 7 ~, all scan code 71.
TEST(KeyDecoder, XtermCursorAndEditingKeys) {
    expectCases({
        {"Up", "\x1b[A", {scanCode(72)}},
        {"Down", "\x1b[B", {scanCode(80)}},
        {"Right", "\x1b[C", {scanCode(77)}},
        {"Left", "\x1b[D", {scanCode(75)}},
        {"Home", "\x1b[H", {scanCode(71)}},
        {"End", "\x1b[F", {scanCode(79)}},
        {"application Up", "\x1bOA", {scanCode(72)}},
        {"application Down", "\x1bOB", {scanCode(80)}},
        {"application Right", "\x1bOC", {scanCode(77)}},
        {"application Left", "\x1bOD", {scanCode(75)}},
        {"application Home", "\x1bOH", {scanCode(71)}},
        {"application End", "\x1bOF", {scanCode(79)}},
        {"Home VT220", "\x1b[1~", {scanCode(71)}},
        {"Insert", "\x1b[2~", {scanCode(82)}},
        {"Delete", "\x1b[3~", {scanCode(83)}},
        {"End VT220", "\x1b[4~", {scanCode(79)}},
        {"Page Up", "\x1b[5~", {scanCode(73)}},
        {"Page Down", "\x1b[6~", {scanCode(81)}},
        {"Home rxvt", "\x1b[7~", {scanCode(71)}},
        {"End rxvt", "\x1b[8~", {scanCode(79)}},
        {"Shift-Tab", "\x1b[Z", {scanCode(15)}},
        {"Up with parameter 1", "\x1b[1A", {scanCode(72)}},
    });
}

// Neither side runs evenly: the sequence numbers skip 16 and 22, and the scan codes jump from 68
// for F10 to 133 for F11. The codes cannot be computed from the key's number alone.
TEST(KeyDecoder, XtermFunctionKeys) {
    expectCases({
        {"F1", "\x1bOP", {scanCode(59)}},
        {"F2", "\x1bOQ", {scanCode(60)}},
        {"F3", "\x1bOR", {scanCode(61)}},
        {"F4", "\x1bOS", {scanCode(62)}},
        {"F5", "\x1b[15~", {scanCode(63)}},
        {"F6", "\x1b[17~", {scanCode(64)}},
        {"F7", "\x1b[18~", {scanCode(65)}},
        {"F8", "\x1b[19~", {scanCode(66)}},
        {"F9", "\x1b[20~", {scanCode(67)}},
        {"F10", "\x1b[21~", {scanCode(68)}},
        {"F11", "\x1b[23~", {scanCode(133)}},
        {"F12", "\x1b[24~", {scanCode(134)}},
        {"F1 rxvt", "\x1b[11~", {scanCode(59)}},
        {"F2 rxvt", "\x1b[12~", {scanCode(60)}},
        {"F3 rxvt", "\x1b[13~", {scanCode(61)}},
        {"F4 rxvt", "\x1b[14~", {scanCode(62)}},
    });
}

// The Linux console sends F1 to F5 as ESC [ [ and one letter. The letter belongs to the sequence
// even when it names no key, so after ESC [ [ Z only the q is left. A control byte instead of the
// letter drops the sequence and still counts as a key.
TEST(KeyDecoder, LinuxConsoleForms) {
    expectCases({
        {"F1", "\x1b[[A", {scanCode(59)}},
        {"F2", "\x1b[[B", {scanCode(60)}},
        {"F3", "\x1b[[C", {scanCode(61)}},
        {"F4", "\x1b[[D", {scanCode(62)}},
        {"F5", "\x1b[[E", {scanCode(63)}},
        {"F6", "\x1b[17~", {scanCode(64)}},
        {"Home", "\x1b[1~", {scanCode(71)}},
        {"End", "\x1b[4~", {scanCode(79)}},
        {"another final swallowed", "\x1b[[Zq", {"q"}},
        {"cut by a control", "\x1b[[\r", {character(13)}},
    });
}

TEST(KeyDecoder, TmuxForms) {
    expectCases({
        {"Home", "\x1b[1~", {scanCode(71)}},
        {"End", "\x1b[4~", {scanCode(79)}},
        {"F1", "\x1bOP", {scanCode(59)}},
        {"Up in cursor key mode", "\x1bOA", {scanCode(72)}},
        {"Ctrl-Up", "\x1b[1;5A", {scanCode(141)}},
        {"Alt-Left", "\x1b[1;3D", {scanCode(155)}},
        {"Ctrl-Page Up", "\x1b[5;5~", {scanCode(132)}},
        {"Shift-F1", "\x1b[1;2P", {scanCode(84)}},
        {"Ctrl-F5", "\x1b[15;5~", {scanCode(98)}},
    });
}

// Every key with each modifier, as xterm, VTE and tmux send them: CSI 1;m X or CSI n;m ~.
TEST(KeyDecoder, XtermModifiers) {
    struct Key {
        const char* name;
        std::string before;  // the sequence up to the modifier
        char final;
        // The scan code for each state. For the cursor and editing keys shift repeats plain, so
        // Shift-Up reads as Up, 72; the function keys have a separate code for every state.
        int plain, shift, ctrl, alt;
    };
    const Key keys[] = {
        {"F1", "\x1b[1;", 'P', 59, 84, 94, 104},
        {"F2", "\x1b[1;", 'Q', 60, 85, 95, 105},
        {"F3", "\x1b[1;", 'R', 61, 86, 96, 106},
        {"F4", "\x1b[1;", 'S', 62, 87, 97, 107},
        {"F5", "\x1b[15;", '~', 63, 88, 98, 108},
        {"F6", "\x1b[17;", '~', 64, 89, 99, 109},
        {"F7", "\x1b[18;", '~', 65, 90, 100, 110},
        {"F8", "\x1b[19;", '~', 66, 91, 101, 111},
        {"F9", "\x1b[20;", '~', 67, 92, 102, 112},
        {"F10", "\x1b[21;", '~', 68, 93, 103, 113},
        {"F11", "\x1b[23;", '~', 133, 135, 137, 139},
        {"F12", "\x1b[24;", '~', 134, 136, 138, 140},
        {"Up", "\x1b[1;", 'A', 72, 72, 141, 152},
        {"Down", "\x1b[1;", 'B', 80, 80, 145, 160},
        {"Left", "\x1b[1;", 'D', 75, 75, 115, 155},
        {"Right", "\x1b[1;", 'C', 77, 77, 116, 157},
        {"Home", "\x1b[1;", 'H', 71, 71, 119, 151},
        {"End", "\x1b[1;", 'F', 79, 79, 117, 159},
        {"Page Up", "\x1b[5;", '~', 73, 73, 132, 153},
        {"Page Down", "\x1b[6;", '~', 81, 81, 118, 161},
        {"Insert", "\x1b[2;", '~', 82, 82, 146, 162},
        {"Delete", "\x1b[3;", '~', 83, 83, 147, 163},
    };
    struct Modifier {
        const char* name;
        int parameter;
        // A pointer to member: it picks the column of Key in which the expected code stands.
        int Key::*code;
    };
    // The parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Meta 8. Where several are
    // set, Alt wins over Ctrl and Ctrl over Shift, and Meta is ignored. So 7 (1 + 2 + 4) gives the
    // Alt code, 6 (1 + 1 + 4) and 13 (1 + 4 + 8) the Ctrl code, and 9 the plain one.
    const Modifier modifiers[] = {
        {"none", 1, &Key::plain},       {"Shift", 2, &Key::shift},
        {"Alt", 3, &Key::alt},          {"Shift-Alt", 4, &Key::alt},
        {"Ctrl", 5, &Key::ctrl},        {"Ctrl-Shift", 6, &Key::ctrl},
        {"Ctrl-Alt", 7, &Key::alt},     {"Ctrl-Alt-Shift", 8, &Key::alt},
        {"Meta alone", 9, &Key::plain}, {"Meta-Ctrl", 13, &Key::ctrl},
    };
    for (const Key& key : keys) {
        for (const Modifier& modifier : modifiers) {
            // For F1 with Ctrl this builds ESC [ 1 ; 5 P, expected as scan code 94.
            const std::string bytes = key.before + std::to_string(modifier.parameter) + key.final;
            EXPECT_EQ(show(decode(bytes)), show({scanCode(key.*modifier.code)}))
                << key.name << " with " << modifier.name;
        }
    }
}

// rxvt marks modifiers by the final byte: ^ for Ctrl, $ for Shift, @ for both, and lower-case
// letters for the cursor keys. An empty field counts as 1, so ESC [ ; 5 A is Ctrl-Up. Parameters
// start at 1, so modifier 0 yields no key, and neither does a first field other than 1 before a
// letter.
TEST(KeyDecoder, OtherModifierForms) {
    expectCases({
        {"SS3 with the modifier alone", "\x1bO5P", {scanCode(94)}},
        {"SS3 with 1;m", "\x1bO1;3A", {scanCode(152)}},
        {"CSI with an empty first field", "\x1b[;5A", {scanCode(141)}},
        {"CSI n~ with an empty modifier", "\x1b[3;~", {scanCode(83)}},
        {"rxvt Ctrl-F1", "\x1b[11^", {scanCode(94)}},
        {"rxvt Shift-F11", "\x1b[23$", {scanCode(135)}},
        {"rxvt Ctrl-Home", "\x1b[7^", {scanCode(119)}},
        {"rxvt Shift-Insert", "\x1b[2$", {scanCode(82)}},
        {"rxvt Ctrl-Shift-Delete", "\x1b[3@", {scanCode(147)}},
        {"rxvt Shift-Up", "\x1b[a", {scanCode(72)}},
        {"rxvt Shift-Left", "\x1b[d", {scanCode(75)}},
        {"rxvt Ctrl-Up", "\x1bOa", {scanCode(141)}},
        {"rxvt Ctrl-Right", "\x1bOc", {scanCode(116)}},
        {"Shift-Tab with Shift", "\x1b[1;2Z", {scanCode(15)}},
        {"modifier 0 names no key", "\x1b[1;0A", {}},
        {"first field other than 1", "\x1b[2;5A", {}},
    });
}

// Except for X, the equals key, each final byte is the key's character plus 0x40: p (0x70) gives
// the digit 0 (0x30), and M (0x4D) gives Enter (0x0D).
TEST(KeyDecoder, ApplicationKeypad) {
    expectCases({
        {"Enter", "\x1bOM", {character(13)}},
        {"equals", "\x1bOX", {"="}},
        {"star", "\x1bOj", {"*"}},
        {"slash", "\x1bOo", {"/"}},
        {"zero", "\x1bOp", {"0"}},
        {"nine", "\x1bOy", {"9"}},
    });
}

TEST(KeyDecoder, AltLetters) {
    // The PC numbers its keys row by row, so each letter row is a run of scan codes.
    struct Row {
        const char* letters;
        int first;
    };
    // The code is the row's first plus the position: o stands at index 8 of the top row, so Alt-O
    // is 16 + 8 = 24, and x at index 1 of the bottom row gives 44 + 1 = 45.
    for (const Row& row : {Row{"qwertyuiop", 16}, Row{"asdfghjkl", 30}, Row{"zxcvbnm", 44}}) {
        for (int i = 0; row.letters[i] != '\0'; ++i) {
            const char lower = row.letters[i];
            const char upper = static_cast<char>(lower - 'a' + 'A');
            const Keys expected = {scanCode(static_cast<unsigned char>(row.first + i))};
            // Upper-case O, P and X begin sequences and resolve only when the terminal is quiet.
            EXPECT_EQ(show(decode(std::string("\x1b") + lower)), show(expected)) << lower;
            EXPECT_EQ(show(decode(std::string("\x1b") + upper, true)), show(expected)) << upper;
        }
    }
}

TEST(KeyDecoder, AltDigitsAndPunctuation) {
    // In keyboard order, with 0 last: Alt-1 is 120 and Alt-0 is 129.
    const std::string digits = "1234567890";
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(show(decode(std::string("\x1b") + digits[i])),
                  show({scanCode(static_cast<unsigned char>(120 + i))}))
            << digits[i];
    }
    // Where Alt with a character has no code, both bytes vanish: no Esc key and no bare character
    // come out, and the next letter reads normally. Lower-case o begins no sequence, so Alt-o is
    // finished at once, without quiet.
    expectCases({
        {"Alt-minus", "\x1b-", {scanCode(130)}},
        {"Alt-equals", "\x1b=", {scanCode(131)}},
        {"Alt-semicolon has no code", "\x1b;a", {"a"}},
        {"Alt-space has no code", "\x1b b", {"b"}},
        {"Alt-o needs no wait", "\x1bo", {scanCode(24)}},
    });
}

// ESC also begins every sequence, so by itself it is undecided: pending() is true and hasKey()
// false until timeout() makes it the Esc key, 27.
TEST(KeyDecoder, LoneEscapeNeedsQuiet) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_TRUE(decoder.pending());
    EXPECT_FALSE(decoder.hasKey());
    decoder.timeout();
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(show(takeAll(decoder)), show({character(27)}));
}

// Quiet treats ESC plus one held byte as an Alt key if that has a code, as O, P and X do; with [
// or ] nothing comes out. Anything longer is dropped whole, so that its remains are not taken for
// typing. Keys finished earlier are kept.
TEST(KeyDecoder, QuietResolvesWhatIsHeld) {
    expectCases(
        {
            {"ESC O is Alt-O", "\x1bO", {scanCode(24)}},
            {"ESC P is Alt-P", "\x1bP", {scanCode(25)}},
            {"ESC X is Alt-X", "\x1bX", {scanCode(45)}},
            {"ESC [ has no Alt code", "\x1b[", {}},
            {"ESC ] has no Alt code", "\x1b]", {}},
            {"unfinished CSI swallowed", "\x1b[1;5", {}},
            {"unfinished private CSI swallowed", "\x1b[?", {}},
            {"unfinished SS3 swallowed", "\x1bO5", {}},
            {"unfinished string swallowed", "\x1b]0;title", {}},
            {"unfinished string end swallowed", "\x1bPq\x1b", {}},
            {"unfinished mouse report swallowed", "\x1b[M !", {}},
            {"unfinished Linux function key swallowed", "\x1b[[", {}},
            {"unfinished UTF-8 swallowed", "\xE2\x82", {}},
            {"keys before stay", "ab\x1b[1", {"a", "b"}},
        },
        true);
}

// Whatever timeout() drops must not colour the next bytes. After ESC [ 1 ; and quiet, A is a
// letter and not the end of Up. After C3 and quiet, A9 is a stray continuation byte and is
// swallowed rather than completing e acute.
TEST(KeyDecoder, DecodingStartsAfreshAfterQuiet) {
    KeyDecoder decoder;
    decoder.feed("\x1b[1;");
    decoder.timeout();
    decoder.feed("A");
    decoder.feed("\xC3");
    decoder.timeout();
    decoder.feed("\xA9z");
    EXPECT_EQ(show(takeAll(decoder)), show({"A", "z"}));
}

// An X10 mouse report is ESC [ M and exactly three more bytes, so one exclamation mark leaves it
// pending and three complete it. A string after ESC ] stays pending until its terminator, here
// BEL.
TEST(KeyDecoder, PendingOnlyWhileSomethingIsHeld) {
    struct PendingCase {
        const char* bytes;
        bool pending;
    };
    const PendingCase cases[] = {
        {"", false},        {"a", false},      {"\x1b[A", false},    {"\x1b", true},
        {"\x1b[", true},    {"\x1b[1;", true}, {"\x1bO", true},      {"\xC3", true},
        {"\x1b]0;x", true}, {"\x1b[M!", true}, {"\x1b[M!!!", false}, {"\x1b]0;x\x07", false},
    };
    for (const PendingCase& c : cases) {
        KeyDecoder decoder;
        decoder.feed(c.bytes);
        EXPECT_EQ(decoder.pending(), c.pending) << show({c.bytes});
    }
}

// An ESC that the next byte cannot continue is delivered as the Esc key, and that byte is read
// afresh; after ESC ESC the second one waits for quiet in turn. ESC O before Enter falls back to
// Alt-O, while ESC [ has no Alt code and disappears, leaving just Enter.
TEST(KeyDecoder, EscapeBeforeAnotherKey) {
    expectCases(
        {
            {"ESC ESC then quiet", "\x1b\x1b", {character(27), character(27)}},
            {"ESC then a sequence", "\x1b\x1b[A", {character(27), scanCode(72)}},
            {"ESC then Enter", "\x1b\r", {character(27), character(13)}},
            {"ESC then Backspace", "\x1b\x7f", {character(27), character(8)}},
            {"ESC then a UTF-8 character", "\x1b\xC3\xA9", {character(27), character(130)}},
            {"ESC O then Enter", "\x1bO\r", {scanCode(24), character(13)}},
            {"ESC [ then Enter", "\x1b[\r", {character(13)}},
        },
        true);
}

// A sequence that names no key is consumed through its final byte, so the x typed after it
// survives alone. A control byte inside one drops the sequence and remains a key: ESC [ 1 2,
// Enter, x gives Enter and x. ESC drops it too and starts a new sequence. The runaway rows show
// that 100000 bytes change nothing: the end is still recognised and the z comes through.
TEST(KeyDecoder, UnknownSequencesAreSwallowed) {
    expectCases({
        {"unknown number", "\x1b[99~x", {"x"}},
        {"F13", "\x1b[25~x", {"x"}},
        {"F20", "\x1b[34~x", {"x"}},
        {"unknown final", "\x1b[1;5Xx", {"x"}},
        {"keypad 5", "\x1b[Ex", {"x"}},
        {"three fields", "\x1b[1;2;3Ax", {"x"}},
        {"device attributes reply", "\x1b[?1;2cx", {"x"}},
        {"intermediate byte", "\x1b[1 qx", {"x"}},
        {"sub-parameters", "\x1b[1:5Ax", {"x"}},
        {"unknown SS3", "\x1bOzx", {"x"}},
        {"CSI u", "\x1b[97;5ux", {"x"}},
        {"cut by a control", "\x1b[12\rx", {character(13), "x"}},
        {"cut by ESC", "\x1b[1;5\x1b[B", {scanCode(80)}},
        {"runaway parameters", "\x1b[" + std::string(100000, '1') + "~z", {"z"}},
        {"runaway string", "\x1b]" + std::string(100000, 'a') + "\x07z", {"z"}},
    });
}

// The three bytes of an X10 report are raw and may themselves be ESC, so they must be counted, not
// interpreted. Strings run to BEL or to ESC and a backslash; any other ESC sequence cuts the
// string short and is itself decoded, which is why Up comes out. For a bracketed paste only the
// markers disappear: the pasted characters arrive as if typed, a carriage return as Enter.
TEST(KeyDecoder, ReportsAndStringsAreSwallowed) {
    expectCases({
        {"X10 mouse", "\x1b[M !!x", {"x"}},
        {"X10 mouse with raw ESC bytes", "\x1b[M\x1b\x1b\x1bx", {"x"}},
        {"SGR mouse press", "\x1b[<0;10;5Mx", {"x"}},
        {"SGR mouse release", "\x1b[<0;10;5mx", {"x"}},
        {"focus in", "\x1b[Ix", {"x"}},
        {"focus out", "\x1b[Ox", {"x"}},
        {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07x", {"x"}},
        {"OSC ended by ST", "\x1b]0;title\x1b\\x", {"x"}},
        {"DCS", "\x1bP1$r0m\x1b\\x", {"x"}},
        {"APC", "\x1b_Gi=1;OK\x1b\\x", {"x"}},
        {"PM", "\x1b^note\x1b\\x", {"x"}},
        {"SOS", "\x1bXnote\x1b\\x", {"x"}},
        {"string cut by a sequence", "\x1b]0;t\x1b[A", {scanCode(72)}},
        {"bracketed paste", "\x1b[200~ab\rc\x1b[201~", {"a", "b", character(13), "c"}},
    });
}

// Characters become PC codes, so C3 A9 (U+00E9) gives 130. Symbols whose codes belong to keys must
// not become those keys: the smiley is code 1, the same as Ctrl-A, and the eighth note is 13, the
// same as Enter. The euro's literal is split in two because the b after it would be read as a
// further digit of the hex escape.
TEST(KeyDecoder, Utf8Characters) {
    expectCases({
        {"e acute", "\xC3\xA9", {character(130)}},
        {"pound", "\xC2\xA3", {character(156)}},
        {"u umlaut", "\xC3\xBC", {character(129)}},
        {"light shade", "\xE2\x96\x91", {character(176)}},
        {"alpha", "\xCE\xB1", {character(224)}},
        {"micro sign", "\xC2\xB5", {character(230)}},
        {"Greek mu", "\xCE\xBC", {character(230)}},
        {"no-break space", "\xC2\xA0", {character(255)}},
        {"smiley symbol is not Ctrl-A", "\xE2\x98\xBAz", {"z"}},
        {"eighth note is not Enter", "\xE2\x99\xAAz", {"z"}},
        {"inverse bullet is not Backspace", "\xE2\x97\x98z", {"z"}},
        {"left arrow symbol is not Esc", "\xE2\x86\x90z", {"z"}},
        {"house symbol is not a key", "\xE2\x8C\x82z", {"z"}},
        {"euro has no code",
         "a\xE2\x82\xAC"
         "b",
         {"a", "b"}},
        {"emoji has no code", "\xF0\x9F\x98\x80z", {"z"}},
        {"C1 control has no code", "\xC2\x85z", {"z"}},
    });
}

// Bad bytes vanish without taking good ones along: the byte that breaks a character is read
// afresh, so C3 C3 A9 still gives e acute, 130. Overlong C0 AF must not turn into a slash. Byte 9B
// is not accepted as a one-byte ESC [, so the A after it is a letter and not Up.
TEST(KeyDecoder, MalformedUtf8IsSwallowed) {
    expectCases({
        {"stray continuation", "\x80z", {"z"}},
        {"lead then ASCII", "\xC3z", {"z"}},
        {"lead then ESC sequence", "\xC3\x1b[A", {scanCode(72)}},
        {"lead then another character", "\xC3\xC3\xA9", {character(130)}},
        {"overlong slash", "\xC0\xAFz", {"z"}},
        {"overlong three bytes", "\xE0\x80\x80z", {"z"}},
        {"surrogate", "\xED\xA0\x80z", {"z"}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80z", {"z"}},
        {"invalid lead F5", "\xF5z", {"z"}},
        {"invalid lead FF", "\xFFz", {"z"}},
        {"8-bit CSI",
         "\x9B"
         "Az",
         {"A", "z"}},
    });
}

TEST(KeyDecoder, KeysWaitInOrder) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.hasKey());
    // With nothing waiting, takeKey() returns an empty string instead of blocking. That is
    // unambiguous, because no real key is empty.
    EXPECT_EQ(decoder.takeKey(), "");
    decoder.feed("r\x1bOP");
    EXPECT_EQ(decoder.takeKey(), "r");
    EXPECT_EQ(decoder.takeKey(), scanCode(59));
    EXPECT_EQ(decoder.takeKey(), "");
}

// Keys are one character, or NUL and a non-zero scan code.
void expectWellFormed(const Keys& keys) {
    for (const std::string& key : keys) {
        const bool single = key.size() == 1;
        const bool extended = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
        EXPECT_TRUE(single || extended) << show({key});
    }
}

// Strings together the kinds of input tested above: cursor and function keys, UTF-8, Alt, strings,
// mouse reports, a paste, malformed and unknown sequences. It ends in plain letters, so nothing is
// left held and the comparisons need no timeout().
const std::string mixedStream =
    "ab\x1b[A\x1bOP\x1b[1;5C\x1b[15;3~\x1b[[E\xC3\xA9\xE2\x96\x91\x1bx\x1b\x1b[B"
    "\x1b]0;title\x07\x1b[<0;3;4M\x1b[M !!\x1b[200~p\rq\x1b[201~\x1bP1$r\x1b\\"
    "\x7f\x03\xC3z\x1b[99;9~\x1b[23$\x1bOa\x1b[Z\xF0\x9F\x98\x80\x1b\r\x1b[3~end";

TEST(KeyDecoder, SplittingTheStreamChangesNothing) {
    const Keys whole = decode(mixedStream);
    // Written out by hand, so that the split streams are compared with a known answer. Otherwise a
    // decoder that was wrong in the same way every time would pass.
    const Keys expected = {"a",
                           "b",
                           scanCode(72),
                           scanCode(59),
                           scanCode(116),
                           scanCode(108),
                           scanCode(63),
                           character(130),
                           character(176),
                           scanCode(45),
                           character(27),
                           scanCode(80),
                           "p",
                           character(13),
                           "q",
                           character(8),
                           character(3),
                           "z",
                           scanCode(135),
                           scanCode(141),
                           scanCode(15),
                           character(27),
                           character(13),
                           scanCode(83),
                           "e",
                           "n",
                           "d"};
    ASSERT_EQ(show(whole), show(expected));
    // Runs from 0 through size(), so an empty first or last piece is tried as well; feeding
    // nothing must change nothing.
    for (std::size_t split = 0; split <= mixedStream.size(); ++split) {
        KeyDecoder decoder;
        decoder.feed(std::string_view(mixedStream).substr(0, split));
        decoder.feed(std::string_view(mixedStream).substr(split));
        EXPECT_EQ(show(takeAll(decoder)), show(whole)) << "split at " << split;
    }
    // The extreme case: every byte arrives alone, so each sequence is interrupted at every
    // possible point within one decoder.
    KeyDecoder byteByByte;
    for (const char c : mixedStream) byteByByte.feed(std::string_view(&c, 1));
    EXPECT_EQ(show(takeAll(byteByByte)), show(whole));
}

// Two cuts make a middle piece that can both begin and end inside the same sequence, which a
// single cut cannot do. When second equals first that piece is empty.
TEST(KeyDecoder, TwoSplitsChangeNothing) {
    const std::string_view stream(mixedStream);
    const std::string expected = show(decode(stream));
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        for (std::size_t second = first; second <= stream.size(); ++second) {
            KeyDecoder decoder;
            decoder.feed(stream.substr(0, first));
            decoder.feed(stream.substr(first, second - first));
            decoder.feed(stream.substr(second));
            // ASSERT stops at the first bad pair; the 118 bytes of the stream give 7140 of them,
            // and a faulty decoder could fail at a great many.
            ASSERT_EQ(show(takeAll(decoder)), expected) << "splits at " << first << ", " << second;
        }
    }
}

// Random bytes, weighted towards the bytes that steer the decoder, in random pieces.
TEST(KeyDecoder, RandomStreamsGiveWellFormedKeysWhateverTheSplit) {
    // Repeating a byte raises its chance: ESC and [ stand here three times each.
    const std::string alphabet =
        "\x1b\x1b\x1b[[[OOP];;1234~~$^@ABCDHFPQRSZMaqx\x07\\\r\x7f"
        "\x80\xA9\xC3\xE2\xF0\xFF";
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(437);
    for (int round = 0; round < 300; ++round) {
        std::string stream;
        const int length = std::uniform_int_distribution<int>(1, 80)(random);
        for (int i = 0; i < length; ++i) {
            // One byte in four is any value from 0 to 255, NUL included, which the alphabet lacks;
            // the other three come from the alphabet.
            const int pick = std::uniform_int_distribution<int>(0, 3)(random);
            if (pick == 0) {
                stream += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            } else {
                const auto index =
                    std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random);
                stream += alphabet[index];
            }
        }
        const Keys whole = decode(stream);
        expectWellFormed(whole);
        KeyDecoder decoder;
        // substr shortens the last piece at the end of the stream. With 10 bytes, at 7 and a piece
        // of 7, three bytes are fed and at becomes 14, which ends the loop.
        for (std::size_t at = 0; at < stream.size();) {
            const auto piece = std::uniform_int_distribution<std::size_t>(1, 7)(random);
            decoder.feed(std::string_view(stream).substr(at, piece));
            at += piece;
        }
        // Compared before timeout(), because the whole stream was decoded without quiet too. Only
        // then is quiet applied, after which nothing may be pending and the keys it settles must
        // be well formed as well.
        ASSERT_EQ(show(takeAll(decoder)), show(whole)) << "round " << round;
        decoder.timeout();
        EXPECT_FALSE(decoder.pending());
        expectWellFormed(takeAll(decoder));
    }
}

}  // namespace
}  // namespace console
