# Writes OUTPUT, a C++ source defining the std::string_view NAMESPACE::NAME (declared in HEADER)
# as the bytes of INPUT, each written as a hexadecimal escape: byte for byte the file, whatever it
# holds, with nothing in it read as a delimiter or a variable. Run at build time (cmake -P), so
# that an edit of INPUT rebuilds one source and reconfigures nothing.
file(READ "${INPUT}" digits HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${digits}")
# Eight bytes a line; each escape ends where the next backslash or the quotation mark stands.
string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f])(\\\\x[0-9a-f][0-9a-f]))" "\\1\"\n    \"" lines "${escaped}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new" "// Made by the build from ${source}, byte for byte; edit that file.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

namespace {

constexpr char bytes[] =
    \"${lines}\";

}  // namespace

const std::string_view ${NAME}(bytes, sizeof bytes - 1);

}  // namespace ${NAMESPACE}
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
