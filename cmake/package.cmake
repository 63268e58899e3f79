# SPDX-License-Identifier: MIT
# `cpack` makes a Debian package of what cmake/install.cmake lays out. Its dependencies are read
# off the programs' linked libraries (the Qt 6 libraries among them) by dpkg-shlibdeps; Qt's
# platform plugins, loaded at run time rather than linked, are named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arbdemo)
set(CPACK_PACKAGE_VENDOR "The ARB Demo authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Plays a table of voltages from a text file as an analog waveform on a USB DAC board")
set(CPACK_PACKAGE_DESCRIPTION
    "ARB Demo loads a table of voltages from a text file and streams it as 16-bit codes to a\n\
USB analog-output board, or to a built-in simulated board with a live monitor when no board\n\
library is installed.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The ARB Demo authors")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
