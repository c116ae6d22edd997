# Installing the Windows program, for its zip and its installer: the Qt
# plugins it loads (the Windows platform, the Windows style, the .ico image
# format for its icon) and every DLL it needs beside pentagon.exe, found at
# install time by cmake/windows_runtime.cmake; the program's licence, and the
# licence texts of the Qt it carries with a note of the sources that built it.

# Each plugin goes into the folder Qt looks in for its kind.
set(PENTAGON_PLUGIN_FILES "")
set(PENTAGON_PLUGINS_INSTALLED "")
foreach(plugin Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QICOPlugin)
    get_target_property(kind ${plugin} QT_PLUGIN_TYPE)
    install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${kind})
    list(APPEND PENTAGON_PLUGIN_FILES "$<TARGET_FILE:${plugin}>")
    list(APPEND PENTAGON_PLUGINS_INSTALLED "${kind}/$<TARGET_FILE_NAME:${plugin}>")
endforeach()

# MinGW's run-time DLLs live beside the compiler's libraries.
set(PENTAGON_DLL_FOLDERS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(folder "${path}" DIRECTORY)
    list(APPEND PENTAGON_DLL_FOLDERS "${folder}")
endforeach()
list(REMOVE_DUPLICATES PENTAGON_DLL_FOLDERS)

find_program(PENTAGON_MINGW_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump objdump REQUIRED)
find_program(PENTAGON_MINGW_STRIP NAMES ${CMAKE_STRIP} x86_64-w64-mingw32-strip strip REQUIRED)
# Wine's copy of Windows' own DLLs, to tell those from missing ones.
find_path(PENTAGON_SYSTEM_DLLS kernel32.dll PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PENTAGON_SYSTEM_DLLS)
    set(PENTAGON_SYSTEM_DLLS "")
endif()

install(CODE "
    set(PENTAGON_PROGRAM \"$<TARGET_FILE:pentagon>\")
    set(PENTAGON_PLUGINS \"${PENTAGON_PLUGIN_FILES}\")
    set(PENTAGON_PLUGINS_INSTALLED \"${PENTAGON_PLUGINS_INSTALLED}\")
    set(PENTAGON_DLL_FOLDERS \"${PENTAGON_DLL_FOLDERS}\")
    set(PENTAGON_OBJDUMP \"${PENTAGON_MINGW_OBJDUMP}\")
    set(PENTAGON_STRIP \"${PENTAGON_MINGW_STRIP}\")
    set(PENTAGON_SYSTEM_DLLS \"${PENTAGON_SYSTEM_DLLS}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/windows_runtime.cmake\")")

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# A Qt built by scripts/build-qt-windows.sh keeps its licence texts and the
# note of its sources; Qt's own installer keeps them elsewhere.
set(PENTAGON_QT_LICENSES "${QT6_INSTALL_PREFIX}/licenses")
if(EXISTS "${PENTAGON_QT_LICENSES}")
    install(DIRECTORY "${PENTAGON_QT_LICENSES}/" DESTINATION licenses/Qt)
    install(FILES "${QT6_INSTALL_PREFIX}/SOURCES.txt" DESTINATION licenses/Qt)
endif()
