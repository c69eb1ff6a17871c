// What the tests of the results file over a platform's media read back: the bytes a file holds,
// and the failure a request ends the run with, checked for its error number and site.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "core/fatal_error.h"
#include "core/request_sites.h"

namespace testing_support {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The failure a request ends the run with, if any.
inline std::optional<core::FatalError> failureOf(const std::function<void()>& request) {
    try {
        request();
    } catch (const core::FatalError& failure) {
        return failure;
    }
    return std::nullopt;
}

inline void expectFailure(const std::function<void()>& request, std::uint16_t errorNumber,
                          core::Site site, const std::string& what) {
    const auto failure = failureOf(request);
    ASSERT_TRUE(failure.has_value()) << what << ": no failure";
    EXPECT_EQ(core::errorNumberValue(failure->errorNumber), errorNumber) << what;
    EXPECT_EQ(core::siteNumber(failure->site), core::siteNumber(site)) << what;
}

}  // namespace testing_support
