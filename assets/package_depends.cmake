# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after it made the package. A package whose dependencies were
# not read off the game (or not all of them) would install and then fail to
# start: it is removed, and the build fails saying why.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND dpkg-deb -f "${deb}" Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${depends}" depends)
  # From Debian 13 on, a library built with a 64-bit time_t may carry "t64"
  # in its package's name (libqt6core6t64).
  foreach(library libc6 libqt6core6 libqt6gui6 libqt6widgets6)
    if(NOT depends MATCHES "(^|, )${library}(t64)?( |,|$)")
      file(REMOVE "${deb}")
      message(FATAL_ERROR "The package's dependencies name no ${library} (Depends: ${depends}): "
        "dpkg-shlibdeps did not read them off the game. No package is made.")
    endif()
  endforeach()
endforeach()
