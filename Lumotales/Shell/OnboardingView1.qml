import QtQuick
import Lumotales

// Onboarding page 1 of 5.
OnboardingFeaturePage {
    objectName: "onboardingView1"
    page: 1
}
