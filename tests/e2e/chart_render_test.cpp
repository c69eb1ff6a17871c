// The chart of a real search as a real browser draws it: headless chromium takes a screenshot of
// the SVG, and each family's points must show in its colour where its LO and RF place them on
// the axes, with the band edges and the legend drawn.
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/spur_chart.h"
#include "e2e/spurchart_session.h"

namespace e2e {
namespace {

std::optional<std::string> findChromium() {
    for (const char* name : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (::access(name, X_OK) == 0) return name;
    }
    return std::nullopt;
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int column, int row) const {
        const std::size_t i = (static_cast<std::size_t>(row) * width + column) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::optional<Image> readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Image read;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    read.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr)) return std::nullopt;
    return read;
}

Rgb rgbOf(const std::string& hex) {
    const auto channel = [&](int at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
    return {channel(1), channel(3), channel(5)};
}

bool near(Rgb a, Rgb b) {
    return std::abs(a.red - b.red) <= 3 && std::abs(a.green - b.green) <= 3 &&
           std::abs(a.blue - b.blue) <= 3;
}

bool dark(Rgb c) { return c.red + c.green + c.blue < 240; }

// The layout as spurchart makes it, from the same file, read through the same library.
struct Laid {
    chart::FamilySummary summary;
    std::unique_ptr<chart::ChartLayout> layout;
};

std::unique_ptr<Laid> layoutOf(const std::string& file, const chart::ChartOptions& options) {
    auto laid = std::make_unique<Laid>();
    chart::ResultsReader reader(laid->summary);
    reader.feed(file);
    reader.finish();
    laid->layout = std::make_unique<chart::ChartLayout>(laid->summary, options);
    return laid;
}

TEST(ChartInABrowser, EveryFamilyShowsInItsColourWhereItsHitsLieWithTheBandAndTheLegend) {
    const auto chromium = findChromium();
    if (!chromium) GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
    const SearchRun& run = severalFamilies();
    const std::filesystem::path folder = run.folder->path();
    const ProgramRun chart =
        runSpurchart({"several.txt", "--svg", "several.svg", "--band", "100", "3000"}, folder);
    ASSERT_EQ(chart.status, ExitStatus::ofCode(0)) << chart.errors;

    chart::ChartOptions options;
    options.band = chart::Band{100, 3000};
    options.title = "several.txt";
    const auto laid = layoutOf(run.folder->read("several.txt"), options);
    const chart::ChartLayout& layout = *laid->layout;

    const std::filesystem::path profile = folder / "profile";
    std::filesystem::create_directory(profile);
    Launch browser;
    browser.program = *chromium;
    browser.arguments = {
        "--headless",
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--hide-scrollbars",
        "--force-color-profile=srgb",
        "--user-data-dir=" + profile.string(),
        "--screenshot=" + (folder / "shot.png").string(),
        "--window-size=" + std::to_string(layout.width()) + "," + std::to_string(layout.height())};
    if (::geteuid() == 0) browser.arguments.push_back("--no-sandbox");  // refused as root otherwise
    browser.arguments.push_back("file://" + (folder / "several.svg").string());
    browser.output = Stream::pipe;
    browser.errors = Stream::pipe;
    {
        PtySession session(browser);
        ASSERT_EQ(session.waitForExit(std::chrono::seconds(120)), ExitStatus::ofCode(0))
            << session.standardError();
    }
    const auto shot = readPng((folder / "shot.png").string());
    ASSERT_TRUE(shot) << "the screenshot";
    ASSERT_EQ(shot->width, layout.width());
    ASSERT_EQ(shot->height, layout.height());

    // Where a hit lies on the axes as drawn: linear in LO across and RF up, within the frame.
    const chart::Rectangle& plot = layout.plot();
    const auto columnOf = [&](double lo) {
        const chart::Axis& axis = layout.loAxis();
        return static_cast<int>(plot.left + (lo - axis.low) / (axis.high - axis.low) * plot.width);
    };
    const auto rowOf = [&](double rf) {
        const chart::Axis& axis = layout.rfAxis();
        return static_cast<int>(plot.top + (axis.high - rf) / (axis.high - axis.low) * plot.height);
    };
    for (const auto& hit : run.hits) {
        ASSERT_GT(columnOf(hit.loFrequency), plot.left);
        ASSERT_LT(columnOf(hit.loFrequency), plot.left + plot.width);
        ASSERT_GT(rowOf(hit.rfFrequency), plot.top);
        ASSERT_LT(rowOf(hit.rfFrequency), plot.top + plot.height);
    }

    // Each hit whose spot no hit of another family comes near shows its family's colour there.
    std::vector<int> shown(laid->summary.families().size());
    for (const auto& hit : run.hits) {
        const int family = laid->summary.indexOf(hit.loHarmonic, hit.ifHarmonic);
        ASSERT_GE(family, 0);
        const int column = columnOf(hit.loFrequency), row = rowOf(hit.rfFrequency);
        const bool crowded = std::any_of(run.hits.begin(), run.hits.end(), [&](const auto& other) {
            return laid->summary.indexOf(other.loHarmonic, other.ifHarmonic) != family &&
                   std::abs(columnOf(other.loFrequency) - column) <= 8 &&
                   std::abs(rowOf(other.rfFrequency) - row) <= 8;
        });
        if (crowded) continue;
        const Rgb seen = shot->at(column, row);
        EXPECT_TRUE(near(seen, rgbOf(layout.colourOf(family))))
            << "N " << hit.loHarmonic << ", M " << hit.ifHarmonic << ", LO " << hit.loFrequency
            << ", RF " << hit.rfFrequency << " at column " << column << ", row " << row << ": seen "
            << seen << ", family colour " << layout.colourOf(family);
        ++shown[family];
    }
    for (std::size_t family = 0; family < shown.size(); ++family) {
        EXPECT_GT(shown[family], 0) << "family " << family << " shown nowhere on its own";
    }
    const Rgb wanted = rgbOf(layout.colourOf(layout.wantedFamily()));
    EXPECT_TRUE(wanted.red == wanted.green && wanted.green == wanted.blue) << "a neutral grey";

    // The band edges: dashed dark lines across the plot, on the rows of 100 and 3000 MHz.
    for (const double edge : {100.0, 3000.0}) {
        int darkPixels = 0;
        for (int column = plot.left + 2; column < plot.left + plot.width - 2; ++column) {
            bool anyDark = false;
            for (int row = rowOf(edge) - 1; row <= rowOf(edge) + 1; ++row) {
                anyDark = anyDark || dark(shot->at(column, row));
            }
            darkPixels += anyDark;
        }
        EXPECT_GT(darkPixels, plot.width / 2) << "the band edge at " << edge << " MHz";
    }

    // The legend: every entry's marker in its colour, and text beside it.
    for (const chart::LegendEntry& entry : layout.legend()) {
        EXPECT_TRUE(near(shot->at(entry.marker.column, entry.marker.row), rgbOf(entry.colour)))
            << entry.text;
        int textPixels = 0;
        for (int column = entry.marker.column + 10; column < entry.marker.column + 120; ++column) {
            for (int row = entry.marker.row - 6; row <= entry.marker.row + 6; ++row) {
                textPixels += dark(shot->at(column, row));
            }
        }
        EXPECT_GT(textPixels, 40) << "the text of " << entry.text;
    }
}

}  // namespace
}  // namespace e2e
