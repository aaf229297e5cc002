# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian packages: the trainer and the three command-line tools with their
# manual pages, the recording sets, the desktop entry, icon and AppStream metainfo, the copyright
# and changelog, and the machine-wide settings file pointing at the piano set.
#
# Three packages: audelo (everything installed without a component: the trainer, audelo-play and
# audelo-record), audelo-data (component data: the recording sets) and audelo-make-sounds
# (component make_sounds: the tool that renders sets, with FluidSynth and a SoundFont, which the
# trainer does not need).

# audelo-make-sounds goes into a package of its own, every other program into the trainer's.
function(audelo_component_of program out)
    if(program STREQUAL "audelo-make-sounds")
        set(${out} make_sounds PARENT_SCOPE)
    else()
        set(${out} Unspecified PARENT_SCOPE)
    endif()
endfunction()

foreach(tool audelo-play audelo-record audelo-make-sounds)
    if(TARGET ${tool})
        audelo_component_of(${tool} component)
        install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    endif()
endforeach()

# Manual pages and changelogs go in compressed with gzip -9n: no name or time stamp in the
# header, so that the same sources give the same package.
find_program(AUDELO_GZIP gzip REQUIRED)
set(audelo_compressed_docs)
function(audelo_gzip source output)
    get_filename_component(uncompressed ${output} NAME_WLE)
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${folder}/${uncompressed}
        COMMAND ${AUDELO_GZIP} -9nf ${folder}/${uncompressed}
        DEPENDS ${source}
        VERBATIM
    )
    set(audelo_compressed_docs ${audelo_compressed_docs} ${output} PARENT_SCOPE)
endfunction()

foreach(program audelo audelo-play audelo-record audelo-make-sounds)
    if(TARGET ${program})
        set(page ${CMAKE_BINARY_DIR}/res-linux/man1/${program}.1.gz)
        audelo_gzip(${CMAKE_CURRENT_SOURCE_DIR}/res/man/${program}.1 ${page})
        audelo_component_of(${program} component)
        install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
    endif()
endforeach()

# Each package's documentation folder holds its copyright file and the changelog.
set(audelo_changelog ${CMAKE_BINARY_DIR}/res-linux/doc/changelog.gz)
audelo_gzip(${CMAKE_CURRENT_SOURCE_DIR}/res/linux/changelog ${audelo_changelog})
install(FILES res/linux/copyright ${audelo_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/audelo)
install(FILES ${audelo_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/audelo-data
        COMPONENT data)
install(FILES res/linux/copyright-data DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/audelo-data
        RENAME copyright COMPONENT data)
if(TARGET audelo-make-sounds)
    install(FILES res/linux/copyright ${audelo_changelog}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/audelo-make-sounds COMPONENT make_sounds)
endif()
add_custom_target(audelo-docs ALL DEPENDS ${audelo_compressed_docs})

# The presets of "Test yourself", read by the program where they are installed.
install(DIRECTORY res/test_presets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/audelo/test_presets
        FILES_MATCHING PATTERN "*.preset")

# Each recording set in a folder of its own under share/audelo/sounds; the machine-wide settings
# name the piano set. The sets are the same on every architecture, so they go into a package of
# their own, audelo-data (Architecture: all), which the program's package depends on.
if(TARGET audelo-sounds)
    foreach(timbre IN LISTS AUDELO_TIMBRES)
        install(DIRECTORY ${AUDELO_SOUND_DIR}/${timbre}/
                DESTINATION ${CMAKE_INSTALL_DATADIR}/audelo/sounds/${timbre}
                COMPONENT data
                FILES_MATCHING PATTERN "*.flac" PATTERN "family.txt")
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
    # Drawn from the SVG by scripts/make-icons.sh, for desktops and docks that take no SVG.
    foreach(size 16 32 48 64 128 256)
        install(FILES res/icons/${size}x${size}/audelo.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES res/linux/example.corvane.audelo.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_PACKAGE_NAME audelo)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified data)
if(TARGET audelo-make-sounds)
    list(APPEND CPACK_COMPONENTS_ALL make_sounds)
endif()
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME audelo)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME audelo-data)
set(CPACK_DEBIAN_MAKE_SOUNDS_PACKAGE_NAME audelo-make-sounds)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
# A Debian description: the synopsis line, then the extended description in lines of at most
# 80 characters.
set(CPACK_DEBIAN_DATA_DESCRIPTION
    "recordings for the Audelo ear trainer\nThe 85 tones the trainer plays and the 72 tones in the further octaves from 2\nto 6 each instrument plays in tune, each within 2 cents of its frequency\nthrough the whole note and matched in loudness, stored as FLAC, in nine\ntimbres: piano, harp, clarinet, guitar, voice, tuba, marimba, a synthesized\ntone and a sine.")
set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION
    "ear training for absolute pitch\nTick tone groups, press Start, hear one of 72 recorded frequencies (each of the\n12 tones split into 6 sub-steps) and guess it on 72 colour buttons laid out\nlike a keyboard. Comes with tools that play and record WAV files through the\ntrainer's sound engine.")
set(CPACK_DEBIAN_MAKE_SOUNDS_DESCRIPTION
    "recording set maker for the Audelo ear trainer\nRenders the 85 tones the trainer plays as a folder of WAV files, tuned within 2\ncents through the whole note: sampled instruments of a General MIDI SoundFont\nplayed through FluidSynth, a synthesized piano-like tone or a sine.")

# Each package's relations. Only the ones set here: a package without its own variable would
# take the global one, so none is set globally.
# The trainer: what dpkg-shlibdeps finds, and the SVG icon's image format, loaded as a plugin and
# so not found among the libraries. PortAudio plays through ALSA, which reaches the desktop's
# sound server through that server's ALSA plugin; the server's own packages bring it (pulseaudio
# depends on libasound2-plugins, pipewire-audio on pipewire-alsa), and without a server it has
# nothing to reach, so it is only suggested: recommended, it brought a second audio stack
# (libavcodec and its codecs) to machines with no sound server. More recording sets are made
# with audelo-make-sounds.
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_DEPENDS "libqt6svg6, audelo-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SUGGESTS
    "libasound2-plugins | pipewire-alsa, audelo-make-sounds")
# The recordings: plain files that need nothing.
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_DATA_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_DATA_PACKAGE_SUGGESTS "")
# The set maker: FluidSynth (found by dpkg-shlibdeps) and the General MIDI SoundFont its sampled
# timbres are rendered from. The sets it writes are played by the trainer.
set(CPACK_DEBIAN_MAKE_SOUNDS_PACKAGE_DEPENDS "fluid-soundfont-gm")
set(CPACK_DEBIAN_MAKE_SOUNDS_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_MAKE_SOUNDS_PACKAGE_SUGGESTS "audelo")
set(CPACK_DEBIAN_MAKE_SOUNDS_PACKAGE_SECTION sound)

# All three packages come from one source, whose changelog they carry.
set(CPACK_DEBIAN_PACKAGE_SOURCE audelo)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "Corvane <audelo@corvane.example>")
# CPackDeb puts any summary but its own default in front of each description above, which
# already starts with its package's synopsis.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# Debug information stays in the build tree, not in the package.
set(CPACK_STRIP_FILES ON)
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
