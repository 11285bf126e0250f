# Runs first at install time, before any file is copied.
# A prefix the installing user may not write to: one clear line instead of CMake's own error.
install(CODE [[
  set(quobble_dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(quobble_dir "${quobble_dest}")
  while(NOT EXISTS "${quobble_dir}")
    get_filename_component(quobble_dir "${quobble_dir}" DIRECTORY)
  endwhile()
  execute_process(COMMAND test -w "${quobble_dir}" RESULT_VARIABLE quobble_not_writable)
  if(quobble_not_writable)
    message(FATAL_ERROR "quobble: cannot install into ${quobble_dest}: ${quobble_dir} is not writable by this user "
                        "(install as a user who may write there, or choose another --prefix)")
  endif()
]])
