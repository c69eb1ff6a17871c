/*
 * Each writer builds a picture from the run's plan, answer, title and optional IF, then hands it
 * to plan_chart's SVG or page writer.
 */
#include "plan_command/plan_charts.h"

#include "plan_chart/answer_picture.h"
#include "plan_chart/plan_page.h"
#include "plan_chart/plan_svg.h"

namespace plan_command {

void writeSvgChart(std::ostream& out, const PlanRun& run) {
    plan_chart::writePlanSvg(out, plan_chart::pictureOf(run.plan, run.answer, run.title, run.at));
}

void writePageChart(std::ostream& out, const PlanRun& run) {
    plan_chart::writePlanPage(out, plan_chart::pictureOf(run.plan, run.answer, run.title, run.at));
}

}  // namespace plan_command
