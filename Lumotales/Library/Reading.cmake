# Story library, reading and playback: the reading screen and the narration presenter, and
# the cover network every QML engine of the app loads pictures through.
target_sources(lumotales_core PRIVATE
    Library/CoverNetwork.h Library/CoverNetwork.cpp
    Library/NarrationAddress.h Library/NarrationAddress.cpp
    Library/NarrationJob.h Library/NarrationJob.cpp
    Library/StoryDetailState.h Library/StoryDetailState.cpp
)

set(_reading_internal_qml
    Library/StoryTopBarButton.qml
)
set_source_files_properties(${_reading_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)

qt_target_qml_sources(lumotales_core QML_FILES
    ${_reading_internal_qml}
    Library/StoryAudioPlayer.qml
    Library/StoryDetailView.qml
)
