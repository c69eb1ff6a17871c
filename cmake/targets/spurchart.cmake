# spurchart, the second program: the chart library (pure, of the standard library only), the
# program, and their tests.
add_library(spur_chart STATIC
  src/chart/results_reader.cpp
  src/chart/families.cpp
  src/chart/ticks.cpp
  src/chart/spur_chart.cpp
  src/chart/arguments.cpp)
target_include_directories(spur_chart PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_executable(spurchart src/spurchart.cpp)
target_link_libraries(spurchart PRIVATE spur_chart)
