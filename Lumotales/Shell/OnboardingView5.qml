import QtQuick
import Lumotales

// The last onboarding page: its button ends onboarding.
OnboardingFeaturePage {
    objectName: "onboardingView5"
    page: 5
}
