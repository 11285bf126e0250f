# The saved records against the reference binary formatter of a real .NET runtime (Mono): each
# side reads the other's files, and the streams must match byte for byte. Needs mcs and mono
# (Debian's mono-devel) and fails with a clear message without them.
add_test(NAME persistence_mono_interop
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/run.sh" "$<TARGET_FILE:quobble-save>" "${CMAKE_BINARY_DIR}/persistence-interop")
set_tests_properties(persistence_mono_interop PROPERTIES LABELS interop TIMEOUT 300)
