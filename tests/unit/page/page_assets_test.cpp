// The page's script and style sheet as the program embeds them: byte for byte the files they are
// edited in, whatever bytes those hold.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "page/html_page.h"

namespace page {
namespace {

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PageAssets, AreTheFilesByteForByte) {
    const struct {
        const char* path;
        std::string_view embedded;
    } cases[] = {{PAGE_SCRIPT_FILE, pageScript}, {PAGE_STYLE_FILE, pageStyle}};
    for (const auto& c : cases) {
        const std::string file = fileBytes(c.path);
        EXPECT_GT(file.size(), 100u) << c.path;
        EXPECT_TRUE(c.embedded == file) << c.path << ": " << c.embedded.size()
                                        << " bytes embedded, " << file.size() << " in the file";
    }
}

}  // namespace
}  // namespace page
