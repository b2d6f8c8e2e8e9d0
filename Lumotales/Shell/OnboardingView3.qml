import QtQuick
import Lumotales

// Onboarding page 3 of 5.
OnboardingFeaturePage {
    objectName: "onboardingView3"
    page: 3
}
