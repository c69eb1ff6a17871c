# spur_embed_asset(TARGET FILE NAME NAMESPACE HEADER): adds to TARGET a source, made at build time
# by cmake/embed_bytes.cmake, that defines the std::string_view NAMESPACE::NAME (declared in
# HEADER) as the bytes of FILE (beside the calling CMakeLists.txt). A page's script and style
# sheet are files of their own, for editing them as what they are; an edit rebuilds one source
# and reconfigures nothing.
function(spur_embed_asset target file name namespace header)
  set(made ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(OUTPUT ${made}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${file} -DOUTPUT=${made}
            -DNAME=${name} -DNAMESPACE=${namespace} -DHEADER=${header}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
    COMMENT "Embedding ${file}" VERBATIM)
  target_sources(${target} PRIVATE ${made})
endfunction()
