# The window's root: the start-up problem screen, or routing between loading, onboarding, the
# sign-in screens and the signed-in root; the onboarding pager with its pages and intro tune;
# the home screen with its tab bar and stack.
target_sources(lumotales_core PRIVATE
    Shell/AppLifecycle.h Shell/AppLifecycle.cpp
    Shell/HomeNavigation.h Shell/HomeNavigation.cpp
    Shell/HomeScreen.h Shell/HomeScreen.cpp
    Shell/HomeStack.h Shell/HomeStack.cpp
    Shell/IntroMusicPlayerVM.h Shell/IntroMusicPlayerVM.cpp
    Shell/KeyboardHeight.h Shell/KeyboardHeight.cpp
    Shell/OnboardingPager.h Shell/OnboardingPager.cpp
    Shell/PendingWork.h Shell/PendingWork.cpp
    Shell/RootRoute.h Shell/RootRoute.cpp
    Shell/ScreenFiles.h Shell/ScreenFiles.cpp
    Shell/StartupCheck.h Shell/StartupCheck.cpp
    Shell/WindowGoneWatch.h Shell/WindowGoneWatch.cpp
)

set(_shell_internal_qml
    Shell/OnboardingCardTexts.qml
    Shell/OnboardingFeaturePage.qml
    Shell/OnboardingPageButton.qml
)
set_source_files_properties(${_shell_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)

qt_target_qml_sources(lumotales_core QML_FILES
    ${_shell_internal_qml}
    Shell/ContentView.qml
    Shell/LoggedInUserView.qml
    Shell/HomeView.qml
    Shell/TabBar.qml
    Shell/WhatsNewView.qml
    Shell/WhatsNewLine.qml
    Shell/AppRoot.qml
    Shell/StartupErrorView.qml
    Shell/OnboardingView.qml
    Shell/OnboardingView0.qml
    Shell/OnboardingView1.qml
    Shell/OnboardingView2.qml
    Shell/OnboardingView3.qml
    Shell/OnboardingView4.qml
    Shell/OnboardingView5.qml
)
# QML type registration includes headers by their base names.
target_include_directories(lumotales_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
