# The onboarding pager and its pages.
target_sources(lumotales_core PRIVATE
    Shell/OnboardingPager.h Shell/OnboardingPager.cpp
)

set(_onboarding_internal_qml
    Shell/OnboardingCardTexts.qml
    Shell/OnboardingFeaturePage.qml
    Shell/OnboardingPageButton.qml
)
set_source_files_properties(${_onboarding_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)

qt_target_qml_sources(lumotales_core QML_FILES
    ${_onboarding_internal_qml}
    Shell/OnboardingView.qml
    Shell/OnboardingView0.qml
    Shell/OnboardingView1.qml
    Shell/OnboardingView2.qml
    Shell/OnboardingView3.qml
    Shell/OnboardingView4.qml
    Shell/OnboardingView5.qml
)
