import QtQuick
import Lumotales

// Onboarding page 4 of 5.
OnboardingFeaturePage {
    objectName: "onboardingView4"
    page: 4
}
