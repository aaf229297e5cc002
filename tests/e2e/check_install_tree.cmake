# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a private DESTDIR as a /usr installation (as the Debian package does)
# and checks the tree: programs with their manual pages, every recording set, the test presets,
# desktop entry, icon, metainfo, copyright files and changelogs, and the machine-wide
# settings file in /etc pointing at the installed piano set.
# Takes BUILD_DIR, WORK_DIR, PROGRAMS (the executables that must be in usr/bin) and TIMBRES (the
# sets that must be in usr/share/audelo/sounds).

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}
            ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(failures)
foreach(program IN LISTS PROGRAMS)
    if(NOT EXISTS "${WORK_DIR}/usr/bin/${program}" OR IS_DIRECTORY "${WORK_DIR}/usr/bin/${program}")
        list(APPEND failures "usr/bin/${program} missing")
    endif()
    if(NOT EXISTS "${WORK_DIR}/usr/share/man/man1/${program}.1.gz")
        list(APPEND failures "usr/share/man/man1/${program}.1.gz missing")
    endif()
endforeach()
foreach(path usr/share/applications/audelo.desktop
             usr/share/icons/hicolor/scalable/apps/audelo.svg
             usr/share/icons/hicolor/16x16/apps/audelo.png
             usr/share/icons/hicolor/48x48/apps/audelo.png
             usr/share/icons/hicolor/256x256/apps/audelo.png
             usr/share/metainfo/example.corvane.audelo.metainfo.xml
             usr/share/audelo/test_presets/short.preset
             usr/share/audelo/test_presets/naming-40.preset
             usr/share/audelo/test_presets/naming-108.preset
             usr/share/doc/audelo/copyright
             usr/share/doc/audelo/changelog.gz
             usr/share/doc/audelo-data/copyright
             usr/share/doc/audelo-data/changelog.gz
             usr/share/doc/audelo-make-sounds/copyright
             usr/share/doc/audelo-make-sounds/changelog.gz)
    if(NOT EXISTS "${WORK_DIR}/${path}")
        list(APPEND failures "${path} missing")
    endif()
endforeach()
foreach(timbre IN LISTS TIMBRES)
    set(set_dir usr/share/audelo/sounds/${timbre})
    foreach(name do1.flac "do#1.flac" si6.flac 415_30.flac 466_16.flac family.txt)
        if(NOT EXISTS "${WORK_DIR}/${set_dir}/${name}")
            list(APPEND failures "${set_dir}/${name} missing")
        endif()
    endforeach()
    file(GLOB sounds "${WORK_DIR}/${set_dir}/*.flac")
    list(LENGTH sounds sound_count)
    if(NOT sound_count EQUAL 85)
        list(APPEND failures "${set_dir} holds ${sound_count} FLAC files, not 85")
    endif()
    # Each further octave the build made, with its 72 files.
    file(GLOB octaves RELATIVE "${BUILD_DIR}/sounds/${timbre}" "${BUILD_DIR}/sounds/${timbre}/octave*")
    foreach(octave IN LISTS octaves)
        file(GLOB sounds "${WORK_DIR}/${set_dir}/${octave}/*.flac")
        list(LENGTH sounds sound_count)
        if(NOT sound_count EQUAL 72)
            list(APPEND failures "${set_dir}/${octave} holds ${sound_count} FLAC files, not 72")
        endif()
    endforeach()
endforeach()
file(GLOB sets RELATIVE "${WORK_DIR}/usr/share/audelo/sounds" "${WORK_DIR}/usr/share/audelo/sounds/*")
list(SORT sets)
set(expected_sets ${TIMBRES})
list(SORT expected_sets)
if(NOT sets STREQUAL expected_sets)
    list(APPEND failures "usr/share/audelo/sounds holds '${sets}', not '${expected_sets}'")
endif()

set(settings "${WORK_DIR}/etc/xdg/Corvane/Audelo.conf")
if(EXISTS "${settings}")
    file(READ "${settings}" content)
    if(NOT content STREQUAL "[Settings]\nPath=\"/usr/share/audelo/sounds/piano\"\n")
        list(APPEND failures "etc/xdg/Corvane/Audelo.conf reads:\n${content}")
    endif()
else()
    list(APPEND failures "etc/xdg/Corvane/Audelo.conf missing")
endif()
if(EXISTS "${WORK_DIR}/usr/etc")
    list(APPEND failures "usr/etc exists: configuration of a /usr installation belongs in /etc")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "${report}")
endif()
