#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "fuzz/properties.h"

namespace fuzzing {

namespace {

constexpr std::size_t maxPieceCount = 16;

struct FeedPlan {
    std::vector<std::size_t> pieceLengths;  // the rest of the stream is one last piece
    std::string_view stream;
};

FeedPlan readPlan(const std::uint8_t* data, std::size_t size) {
    FeedPlan plan;
    if (size == 0) return plan;
    const std::size_t count = std::min<std::size_t>(data[0] % maxPieceCount, size - 1);
    for (std::size_t i = 1; i <= count; ++i) plan.pieceLengths.push_back(data[i]);
    plan.stream = {reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count};
    return plan;
}

// A key text is one character other than NUL, or NUL and a scan code; the PC has no key with
// scan code 0.
bool wellFormed(const std::string& key) {
    if (key.size() == 1) return key[0] != '\0';
    return key.size() == 2 && key[0] == '\0' && key[1] != '\0';
}

std::vector<std::string> takeAll(console::KeyDecoder& decoder) {
    std::vector<std::string> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
        require(wellFormed(keys.back()), "a key text that is neither a character nor NUL+scan");
    }
    require(decoder.takeKey().empty(), "a key taken from an empty queue");
    return keys;
}

// Feeds the pieces of the plan, with a time-out after each one if `quietBetween`, then the
// rest of the stream; the keys are taken after each step, as the console does.
std::vector<std::string> feedInPieces(const FeedPlan& plan, bool quietBetween) {
    console::KeyDecoder decoder;
    std::vector<std::string> keys;
    std::string_view rest = plan.stream;
    for (const std::size_t length : plan.pieceLengths) {
        const std::string_view piece = rest.substr(0, length);
        rest.remove_prefix(piece.size());
        decoder.feed(piece);
        if (quietBetween) {
            decoder.timeout();
            require(!decoder.pending(), "bytes still held after a time-out");
        }
        for (std::string& key : takeAll(decoder)) keys.push_back(std::move(key));
    }
    decoder.feed(rest);
    decoder.timeout();
    for (std::string& key : takeAll(decoder)) keys.push_back(std::move(key));
    return keys;
}

std::vector<std::string> feedByteByByte(std::string_view stream) {
    console::KeyDecoder decoder;
    for (const char byte : stream) decoder.feed({&byte, 1});
    decoder.timeout();
    return takeAll(decoder);
}

}  // namespace

void checkKeyDecoder(const std::uint8_t* data, std::size_t size) {
    const FeedPlan plan = readPlan(data, size);
    const std::vector<std::string> atOnce = feedInPieces({{}, plan.stream}, false);
    require(feedInPieces(plan, false) == atOnce, "keys depend on how the stream is split");
    require(feedByteByByte(plan.stream) == atOnce, "keys differ when fed byte by byte");
    feedInPieces(plan, true);
}

}  // namespace fuzzing
