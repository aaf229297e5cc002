# Installation and the Debian package: the trainer and the two command-line tools, the recording
# set, the desktop entry and icon, and the machine-wide settings file pointing at the set.

foreach(tool audelo-play audelo-record)
    if(TARGET ${tool})
        install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# Each recording set in a folder of its own under share/audelo/sounds; the machine-wide settings
# name the piano set. The sets are the same on every architecture, so they go into a package of
# their own, audelo-data (Architecture: all), which the program's package depends on.
if(TARGET audelo-sounds)
    foreach(timbre IN LISTS AUDELO_TIMBRES)
        install(DIRECTORY ${AUDELO_SOUND_DIR}/${timbre}/
                DESTINATION ${CMAKE_INSTALL_DATADIR}/audelo/sounds/${timbre}
                COMPONENT data
                FILES_MATCHING PATTERN "*.wav")
    endforeach()

    install(CODE "
        set(AUDELO_SETTINGS_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/res/linux/Audelo.conf.in\")
        set(AUDELO_SETTINGS_STAGING \"${CMAKE_BINARY_DIR}/res-linux/Audelo.conf\")
        set(AUDELO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
        set(AUDELO_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
        include(\"${CMAKE_CURRENT_SOURCE_DIR}/res/linux/install_settings.cmake\")
    ")
endif()

if(TARGET audelo)
    install(FILES res/linux/audelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES res/audelo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME audelo)
# One package for the program (everything installed without a component) and one for the data.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified data)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME audelo)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME audelo-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_DATA_DESCRIPTION
    "The 85 tones the trainer plays, in tune to a twentieth of a hertz, in several\ntimbres: piano, strings, flute, clarinet, guitar, a synthesized tone and a sine.")
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "Corvane <audelo@corvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tick tone groups, press Start, hear one of 72 recorded frequencies (each of the\n12 tones split into 6 sub-steps) and guess it on 72 colour buttons laid out\nlike a keyboard.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debug information stays in the build tree, not in the package.
set(CPACK_STRIP_FILES ON)
# Loaded as plugins, so not found among the libraries: the SVG icon's image format, and the ALSA
# route to the desktop's sound server that PortAudio plays through.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, audelo-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins | pipewire-alsa")
# The package installs under /usr with its configuration in /etc. Installing through DESTDIR keeps
# the prefix /usr while the files are staged, so that the settings file lands in etc/ of the
# package and names /usr/share/audelo/sounds.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
# A local edit of the settings file survives upgrades.
file(WRITE ${CMAKE_BINARY_DIR}/res-linux/conffiles "/etc/xdg/Corvane/Audelo.conf\n")
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/res-linux/conffiles)
include(CPack)
