# The include check of the layers, and its own test on small trees with crossings.
if(SPURSEARCH_TESTS)
  add_test(NAME layer_check_catches_crossings
    COMMAND ${PROJECT_SOURCE_DIR}/tests/layers/check_layers_test.sh
            ${PROJECT_SOURCE_DIR}/tests/layers/check_layers.sh)
endif()

if(SPURSEARCH_TESTS)
  add_test(NAME layer_check
    COMMAND ${PROJECT_SOURCE_DIR}/tests/layers/check_layers.sh ${PROJECT_SOURCE_DIR}/src
            ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/fuzz)
endif()
