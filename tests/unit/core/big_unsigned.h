// A slow, plain unsigned integer of any length for the tests' exact references: products,
// shifts and comparisons of 32-bit limbs, nothing clever, so that it shares no code or method
// with the arithmetic it checks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testing_support {

// Zero is the empty limb list, and the operators trim their results, so each value has exactly one
// representation. compare and bitLength rely on that.
class BigUnsigned {
public:
    BigUnsigned() = default;
    BigUnsigned(std::uint64_t value) {  // NOLINT: a small value reads as itself
        // Zero adds no limb and other values add one or two: 2^32 is stored as {0, 1}.
        while (value) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    bool isZero() const { return limbs_.empty(); }

    int bitLength() const {
        if (limbs_.empty()) return 0;
        int length = static_cast<int>(limbs_.size() - 1) * 32;
        // Counts the bits of the top limb on top of 32 for each limb below: {0, 1} gives 32 + 1 =
        // 33.
        for (std::uint32_t top = limbs_.back(); top; top >>= 1) ++length;
        return length;
    }

    // The index must not be negative; bits above the top limb read as zero.
    bool bit(int index) const {
        const auto limb = static_cast<std::size_t>(index / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
    }

    BigUnsigned shiftedLeft(int count) const {
        if (isZero()) return {};
        BigUnsigned result;
        result.limbs_.assign(static_cast<std::size_t>(count / 32), 0);
        std::uint32_t carry = 0;
        for (const std::uint32_t limb : limbs_) {
            // Whole limbs were placed as zeros, so the remaining shift is at most 31 and fits in
            // 64 bits. Shifting 0xf0000001 by 36 gives one zero limb, then 0x10, and the carry 0xf
            // becomes the top limb.
            const std::uint64_t wide = std::uint64_t{limb} << (count % 32);
            result.limbs_.push_back(static_cast<std::uint32_t>(wide) | carry);
            carry = static_cast<std::uint32_t>(wide >> 32);
        }
        result.limbs_.push_back(carry);
        result.trim();
        return result;
    }

    // The value with its `count` lowest bits dropped.
    BigUnsigned shiftedRight(int count) const {
        BigUnsigned result;
        const auto skipped = static_cast<std::size_t>(count / 32);
        for (std::size_t i = skipped; i < limbs_.size(); ++i) {
            // Joins each limb with its upper neighbour, whose low bits move down into it; above
            // the top that neighbour reads as zero.
            const std::uint64_t pair = limb(i) | std::uint64_t{limb(i + 1)} << 32;
            result.limbs_.push_back(static_cast<std::uint32_t>(pair >> (count % 32)));
        }
        result.trim();
        return result;
    }

    friend BigUnsigned operator+(const BigUnsigned& a, const BigUnsigned& b) {
        BigUnsigned sum;
        std::uint64_t carry = 0;
        // The loop runs on while a carry is left: 0xffffffff + 1 gives {0, 1}.
        for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()) || carry; ++i) {
            carry += std::uint64_t{a.limb(i)} + b.limb(i);
            sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
            carry >>= 32;
        }
        sum.trim();
        return sum;
    }

    // a - b for a >= b.
    friend BigUnsigned operator-(const BigUnsigned& a, const BigUnsigned& b) {
        BigUnsigned difference;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::int64_t limb = std::int64_t{a.limb(i)} - b.limb(i) - borrow;
            borrow = limb < 0;
            // A negative limb borrows 2^32 from the next one. The lowest it can get is 0 - (2^32 -
            // 1) - 1 = -2^32, which becomes 0.
            if (limb < 0) limb += std::int64_t{1} << 32;
            difference.limbs_.push_back(static_cast<std::uint32_t>(limb));
        }
        difference.trim();
        return difference;
    }

    friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
        BigUnsigned product;
        product.limbs_.assign(a.limbs_.size() + b.limbs_.size() + 1, 0);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size() || carry; ++j) {
                // This can't overflow: (2^32 - 1)^2 + 2·(2^32 - 1) is exactly 2^64 - 1.
                const std::uint64_t cell =
                    std::uint64_t{a.limbs_[i]} * b.limb(j) + product.limbs_[i + j] + carry;
                product.limbs_[i + j] = static_cast<std::uint32_t>(cell);
                carry = cell >> 32;
            }
        }
        product.trim();
        return product;
    }

    friend int compare(const BigUnsigned& a, const BigUnsigned& b) {
        // More limbs means a larger value only because no number keeps a zero at the top.
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    std::uint64_t low64() const { return limb(0) | std::uint64_t{limb(1)} << 32; }

private:
    // Reading past the top as zero lets the operators walk operands of different lengths without
    // padding them.
    std::uint32_t limb(std::size_t index) const {
        return index < limbs_.size() ? limbs_[index] : 0;
    }
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;  // lowest first, no zero at the top
};

}  // namespace testing_support
