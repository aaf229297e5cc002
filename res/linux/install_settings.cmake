# SPDX-License-Identifier: GPL-3.0-or-later
# Runs at install time (cmake --install, cpack): writes the machine-wide settings file that points
# the trainer at the installed piano recording set. The folders are worked out here, not at
# configure time, because `cmake --install --prefix` and packaging choose the prefix only now.
#
# Expects, set before this is included:
#   AUDELO_SETTINGS_TEMPLATE  the file template with @AUDELO_QUOTED_SOUND_PATH@
#   AUDELO_SETTINGS_STAGING   a scratch file in the build tree
#   AUDELO_DATADIR, AUDELO_SYSCONFDIR  CMAKE_INSTALL_DATADIR and _SYSCONFDIR as configured

# The GNU rule for an installation folder: relative ones hang under the prefix, except that the
# configuration of a /usr (or /) installation lives in /etc and that of /opt/<pkg> in /etc/opt.
function(audelo_full_install_dir kind dir result)
    if(IS_ABSOLUTE "${dir}")
        set(full "${dir}")
    elseif(CMAKE_INSTALL_PREFIX MATCHES "^/?$|^/usr/?$" AND kind STREQUAL "SYSCONFDIR")
        set(full "/${dir}")
    elseif(CMAKE_INSTALL_PREFIX STREQUAL "/")
        set(full "/usr/${dir}")
    elseif(CMAKE_INSTALL_PREFIX MATCHES "^/opt/" AND kind STREQUAL "SYSCONFDIR")
        set(full "/${dir}${CMAKE_INSTALL_PREFIX}")
    else()
        set(full "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    set(${result} "${full}" PARENT_SCOPE)
endfunction()

audelo_full_install_dir(DATADIR "${AUDELO_DATADIR}" audelo_datadir)
audelo_full_install_dir(SYSCONFDIR "${AUDELO_SYSCONFDIR}" audelo_sysconfdir)

# The value as the settings reader wants it: quoted, so that ";" and "," stay part of it, with
# backslashes and quotes escaped.
set(audelo_sound_path "${audelo_datadir}/audelo/sounds/piano")
string(REPLACE "\\" "\\\\" AUDELO_QUOTED_SOUND_PATH "${audelo_sound_path}")
string(REPLACE "\"" "\\\"" AUDELO_QUOTED_SOUND_PATH "${AUDELO_QUOTED_SOUND_PATH}")
set(AUDELO_QUOTED_SOUND_PATH "\"${AUDELO_QUOTED_SOUND_PATH}\"")

configure_file("${AUDELO_SETTINGS_TEMPLATE}" "${AUDELO_SETTINGS_STAGING}" @ONLY)
# file(INSTALL) puts DESTDIR in front of the folder and records the file in the manifest.
file(INSTALL "${AUDELO_SETTINGS_STAGING}"
     DESTINATION "${audelo_sysconfdir}/xdg/Corvane"
     RENAME Audelo.conf)
