# Story library, reading and playback: the narration player's screen.
target_sources(lumotales_core PRIVATE
    Library/AudioPlayerScreen.h Library/AudioPlayerScreen.cpp
    Library/MediaAddress.h Library/MediaAddress.cpp
)

set(_library_internal_qml
    Library/PlayerControlButton.qml
    Library/SkipSymbol.qml
    Library/CoverPicture.qml
)
set_source_files_properties(${_library_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)

qt_target_qml_sources(lumotales_core QML_FILES
    ${_library_internal_qml}
    Library/AudioPlayerView.qml
)
# QML type registration includes headers by their base names.
target_include_directories(lumotales_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The library's tabs, the category screen, the story row and card, the other-apps page.
include(${CMAKE_CURRENT_LIST_DIR}/Browsing.cmake)
