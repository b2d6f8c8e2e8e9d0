# The interface kit: shared components, the confetti effect and the asset catalogue for QML.
target_sources(lumotales_core PRIVATE
    Components/AssetCatalogue.h Components/AssetCatalogue.cpp
    Components/Contrast.h Components/Contrast.cpp
    Components/InlineText.h Components/InlineText.cpp
    Components/Keyboard.h Components/Keyboard.cpp
    Components/MarkupEscape.h Components/MarkupEscape.cpp
    Components/MoonPlacement.h Components/MoonPlacement.cpp
    Components/ConfettiConfig.h Components/ConfettiConfig.cpp
    Components/ConfettiScheduler.h Components/ConfettiScheduler.cpp
    Components/ConfettiShapeItem.h Components/ConfettiShapeItem.cpp
    Components/ConfettiType.h Components/ConfettiType.cpp
    Components/PageIndicatorLayout.h Components/PageIndicatorLayout.cpp
    Components/PopupAlertLayout.h Components/PopupAlertLayout.cpp
    Components/ScriptFaces.h Components/ScriptFaces.cpp
    Components/ScriptText.h Components/ScriptText.cpp
    Components/ShareSheetModel.h Components/ShareSheetModel.cpp
    Components/SkyLayer.h Components/SkyLayer.cpp
    Components/SkyStars.h Components/SkyStars.cpp
    Components/SoftShadow.h Components/SoftShadow.cpp
    Components/SymbolGlyphs.h Components/SymbolGlyphs.cpp
    Components/TabBarItems.h Components/TabBarItems.cpp
    Components/TextStyle.h Components/TextStyle.cpp
    Components/CirclePicture.h Components/CirclePicture.cpp
    Components/TintedImage.h Components/TintedImage.cpp
    Components/WholeWords.h Components/WholeWords.cpp
    Components/WebEngine.h Components/WebEngine.cpp
    Components/WebPageLoad.h Components/WebPageLoad.cpp
    Components/WebPagePolicy.h Components/WebPagePolicy.cpp
    Components/WebPageProfile.h
)

# The web page's engine profile, in a library of its own that WebEngine loads with the first
# page (see WebPageProfile.h); it sits next to the app.
add_library(lumotales_webpage MODULE Components/WebPageProfile.h Components/WebPageProfile.cpp)
target_link_libraries(lumotales_webpage PRIVATE Qt6::Core Qt6::Qml Qt6::WebEngineCore Qt6::WebEngineQuick)
target_include_directories(lumotales_webpage PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Components)
add_dependencies(lumotales_core lumotales_webpage)
set_property(SOURCE Components/WebEngine.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    LUMOTALES_WEBPAGE_MODULE="$<TARGET_FILE:lumotales_webpage>")

set(_kit_internal_qml
    Components/ConfettiAnimationView.qml
    Components/ConfettiContainer.qml
    Components/ConfettiView.qml
    Components/EntryRow.qml
    Components/FocusRing.qml
    Components/NativeWebView.qml
    Components/Plate.qml
    Components/SystemAlertCard.qml
)
set_source_files_properties(${_kit_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)

qt_target_qml_sources(lumotales_core QML_FILES
    ${_kit_internal_qml}
    Components/Background.qml
    Components/BGMusicButton.qml
    Components/BlankView.qml
    Components/BottomBarButton.qml
    Components/BottomCardBackground.qml
    Components/SystemAlert.qml
    Components/ConfettiCannon.qml
    Components/EmailField.qml
    Components/EmptyStateView.qml
    Components/FormField.qml
    Components/GradientButton.qml
    Components/LoadingIndicator.qml
    Components/LoadingIndicatorOverlay.qml
    Components/PageIndicator.qml
    Components/PageIndicatorDot.qml
    Components/PasswordField.qml
    Components/PlainButton.qml
    Components/PopupAlert.qml
    Components/PopupAlertView.qml
    Components/ProfileItem.qml
    Components/ProfileSectionHeader.qml
    Components/RadioButton.qml
    Components/ShareSheet.qml
    Components/SkyBand.qml
    Components/SkyMoon.qml
    Components/SymbolIcon.qml
    Components/TabBarButton.qml
    Components/ToolbarButton.qml
    Components/WebView.qml
)
# QML type registration includes headers by their base names.
target_include_directories(lumotales_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
