// spurchart run as a user runs it, its output and errors collected, and the one search with
// several families whose results file the spurchart tests share, with its hits worked out here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "e2e/spursearch_session.h"
#include "sweep/reference_sweep.h"

namespace e2e {

inline ProgramRun runSpurchart(const std::vector<std::string>& arguments,
                               const std::filesystem::path& folder) {
    Launch launch;
    launch.program = SPURCHART_BINARY;
    launch.arguments = arguments;
    launch.workingDirectory = folder.string();
    return runCollected(launch);
}

// LO 1000.1 to 2000 by 100 (running sums such as 1100.099975585938), IF 400 and 500, N and M
// from -2 to 1, the band 100 to 3000 MHz: five families over six pages.
inline std::vector<std::string> severalFamiliesAnswers(std::string name) {
    return {"100", "3000", "1000.1", "2000", "400", "500", "2", "2", "100", std::move(name)};
}

inline std::vector<sweep::SweepState> severalFamiliesHits() {
    sweep::SearchParameters parameters;
    parameters.rfLower = 100;
    parameters.rfUpper = 3000;
    parameters.loLower = 1000.1f;
    parameters.loUpper = 2000;
    parameters.ifLower = 400;
    parameters.ifUpper = 500;
    parameters.maxLoHarmonics = 2;
    parameters.maxIfHarmonics = 2;
    parameters.frequencyStep = 100;
    struct Recorder : sweep::HitRecorder {
        std::vector<sweep::SweepState> hits;
        void recordHit(const sweep::SweepState& hit) override { hits.push_back(hit); }
    } recorder;
    sweep::SweepState state;
    sweep::runReferenceSweep(parameters, state, recorder);
    return recorder.hits;
}

struct SearchRun {
    std::unique_ptr<ScratchFolder> folder;
    std::vector<sweep::SweepState> hits;
};

// The search run once by spursearch, its file "several.txt" kept for every test that reads it.
inline const SearchRun& severalFamilies() {
    static const SearchRun run = [] {
        SearchRun made{std::make_unique<ScratchFolder>(), severalFamiliesHits()};
        PtySession session(spursearchLaunch(*made.folder));
        EXPECT_TRUE(answerAll(session, severalFamiliesAnswers("several.txt")));
        // A key for every page pause, typed ahead; the end-of-search line ignores a space.
        session.type(std::string(made.hits.size() / 17, ' '));
        EXPECT_TRUE(session.waitForScreenContaining("END OF SEARCH"));
        session.type("E");
        EXPECT_EQ(session.waitForExit(), ExitStatus::ofCode(0));
        return made;
    }();
    return run;
}

}  // namespace e2e
