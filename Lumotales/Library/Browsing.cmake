# Story library browsing: the Story Library and My Stories tabs, a category's story list,
# the story row, the category card and the page of the maker's other apps.
target_sources(lumotales_core PRIVATE
    Library/CategoryDetail.h Library/CategoryDetail.cpp
    Library/LibraryLinks.h Library/LibraryLinks.cpp
    Library/MyStoriesList.h Library/MyStoriesList.cpp
    Library/RoundedPicture.h Library/RoundedPicture.cpp
    Library/StoryLibrary.h Library/StoryLibrary.cpp
    Library/StoryLists.h Library/StoryLists.cpp
    Library/StorySelection.h Library/StorySelection.cpp
)

set(_browsing_internal_qml
    Library/CardPlate.qml
    Library/ChildCapsuleButton.qml
    Library/ChildPickerCover.qml
    Library/FocusOutline.qml
    Library/LibraryCover.qml
    Library/LibraryHeaderBar.qml
    Library/LibraryScrollIndicator.qml
    Library/LibraryTabHeading.qml
    Library/MoreAppsButton.qml
    Library/RequestMailLink.qml
)
set_source_files_properties(${_browsing_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)

qt_target_qml_sources(lumotales_core QML_FILES
    ${_browsing_internal_qml}
    Library/CategoryCard.qml
    Library/CategoryDetailView.qml
    Library/MyStoriesTab.qml
    Library/RecommendedAppsView.qml
    Library/StoryLibraryTab.qml
    Library/StoryRow.qml
)
