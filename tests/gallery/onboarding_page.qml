import QtQuick
import Lumotales

// One onboarding page as the pager shows it (`page` 0 to 5).
Item {
    id: root
    width: 390
    height: 844

    property int page: 0

    OnboardingPager { id: model; currentPage: root.page }

    Loader {
        anchors.fill: parent
        sourceComponent: [welcome, page1, page2, page3, page4, page5][root.page]
    }

    Component { id: welcome; OnboardingView0 { pager: model } }
    Component { id: page1; OnboardingView1 { pager: model } }
    Component { id: page2; OnboardingView2 { pager: model } }
    Component { id: page3; OnboardingView3 { pager: model } }
    Component { id: page4; OnboardingView4 { pager: model } }
    Component { id: page5; OnboardingView5 { pager: model } }
}
