# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after it made the package. CPack writes each member of the
# package's ar archive (debian-binary, control.tar.gz, data.tar.gz) with the
# mode its file got from the builder's umask; dpkg-deb gives every member
# 100644, and so do we, so that the umask leaves no trace in the package.
# An ar member's header is 60 bytes of text: the name (16), the time (12),
# owner (6), group (6), mode (8) and size (10), then its content, padded to
# an even length.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(mode_file "${deb}.member-mode")
  file(WRITE "${mode_file}" "100644  ")
  file(SIZE "${deb}" deb_size)
  set(header_at 8)  # past "!<arch>\n"
  while(header_at LESS deb_size)
    file(READ "${deb}" header OFFSET ${header_at} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    math(EXPR mode_at "${header_at} + 40")
    execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE "${mode_file}" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR header_at "${header_at} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
  file(REMOVE "${mode_file}")
endforeach()
