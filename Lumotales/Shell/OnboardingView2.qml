import QtQuick
import Lumotales

// Onboarding page 2 of 5.
OnboardingFeaturePage {
    objectName: "onboardingView2"
    page: 2
}
