import QtQuick
import QtTest
import Lumotales
import LumotalesTest

// The background's moon and stars on the library's screens at several window sizes: the
// moon meets no text or control of the tab headings, the category names, the reading screen,
// the narration presenter or the other-apps page that could not be loaded (its close button
// included), and no star, sparkle or far light sits on one.
Item {
    id: window
    width: 1280
    height: 1024

    Component {
        id: libraryTab
        StoryLibraryTab {}
    }
    Component {
        id: myStoriesTab
        MyStoriesTab {}
    }
    Component {
        id: categoryPage
        CategoryDetailView {}
    }
    Component {
        id: storyPage
        StoryDetailView {}
    }
    Component {
        id: presenter
        StoryAudioPlayer {
            title: "The Sleepy Bear Who Said Goodnight to the Whole Forest"
        }
    }
    Component {
        id: playerModel
        AudioPlayerVM {}
    }
    Component {
        id: player
        AudioPlayerView {
            title: "The Sleepy Bear Who Said Goodnight to the Whole Forest"
        }
    }

    Component {
        id: otherApps
        RecommendedAppsView {}
    }

    WindowTestCase {
        name: "SkyFit"

        function initTestCase() {
            verify(TestWorld.signIn([child("C1", "Mia", 1, 1)], { selectedId: "C1" }), "signed in")
            var stories = []
            var names = ["The Dragon Who Yawned", "The Lighthouse Cat", "The Little Whale's Song", "The Moon Boat"]
            for (var i = 0; i < names.length; ++i)
                stories.push({ id: "saved-" + i, name: names[i], childId: "C1", storyText: "Once.",
                               createdDate: 1700000000000 + i * 86400000 })
            verify(TestWorld.writeStories(stories), "stories stored")
            TestWorld.startListeners()
            tryVerify(function() { return !ContentVM.isLoadingCategories && !ContentVM.isLoadingStories
                                   && !ContentVM.isLoadingMyStories }, 10000)
        }

        function sizes() {
            return [
                { tag: "smallest window", width: 320, height: 560, room: false },
                { tag: "phone", width: 390, height: 844, room: true },
                { tag: "tall phone", width: 430, height: 932, room: true },
                { tag: "tablet", width: 768, height: 1024, room: true },
                { tag: "landscape", width: 1024, height: 600, room: true },
                { tag: "wide", width: 1280, height: 800, room: true }
            ]
        }

        // The screens, and whether each has room for the moon where the window does.
        function screens() {
            return [
                { name: "Story Library", component: libraryTab, props: {}, moon: true },
                { name: "My Stories", component: myStoriesTab, props: {}, moon: true },
                { name: "Animal Friends", component: categoryPage, props: { categoryId: "animals" }, moon: true },
                { name: "Moon and Stars", component: categoryPage, props: { categoryId: "moon-and-stars" }, moon: true },
                { name: "Ocean Dreams", component: categoryPage, props: { categoryId: "ocean" }, moon: true },
                { name: "Magic and Wonder", component: categoryPage, props: { categoryId: "magic" }, moon: true },
                { name: "reading", component: storyPage, props: { storyId: "moon-boat", cameFrom: Enums.StoryCameFrom.Home },
                  moon: true },
                { name: "presenter without a narration", component: presenter, props: {}, moon: true },
                { name: "narration player", component: player, props: {}, moon: false, model: true },
                { name: "other apps page not loaded", component: otherApps, props: {}, moon: true, failed: true }
            ]
        }

        function rows() {
            var list = []
            var all = sizes()
            var kinds = screens()
            for (var i = 0; i < kinds.length; ++i)
                for (var j = 0; j < all.length; ++j)
                    list.push({ tag: kinds[i].name + ", " + all[j].tag, screen: kinds[i], width: all[j].width,
                                height: all[j].height, moon: kinds[i].moon && all[j].room })
            return list
        }

        function show(data) {
            var props = { width: data.width, height: data.height }
            for (var key in data.screen.props)
                props[key] = data.screen.props[key]
            if (data.screen.model)
                props.audioPlayerVM = createTemporaryObject(playerModel, window)
            var root = createTemporaryObject(data.screen.component, window, props)
            verify(root)
            if (data.screen.failed) {
                // The engine reports the page's load as failed (its LoadFailedStatus); loads it
                // starts later keep the message up.
                findChild(root, "pageLoad").report(3, "https://showcase.example/", "refused")
                verify(findChild(root, "loadFailure").visible, "the page says it could not be loaded")
            }
            // Layouts settle and the moon finds its place; the stars find theirs each frame.
            wait(120)
            return root
        }

        function test_moonAndStarsKeepClear_data() { return rows() }

        function test_moonAndStarsKeepClear(data) {
            var root = show(data)
            var items = ScreenItems.skyReadables(root)
            verify(items.length >= 2, "the screen has texts and controls")

            var moon = findChild(root, "moon")
            verify(moon, "the screen has the moon")
            if (data.moon)
                tryVerify(function() { return moon.visible }, 3000, "the moon finds a place")
            waitForNoProblem(function() { return ScreenItems.moonConflict(root, moon, ScreenItems.skyReadables(root)) })

            var stars = ScreenItems.mainStars(root)
            verify(stars, "the screen has the stars")
            waitForNoProblem(function() { return stars.shownCount > 3 ? "" : "stars out: " + stars.shownCount })
            waitForNoProblem(function() { return ScreenItems.starConflict(root, stars) })
        }

        // Scrolled, the stars still keep clear of what now lies over them.
        function test_starsFollowScrolledContent() {
            var root = show({ screen: { component: myStoriesTab, props: {} }, width: 390, height: 844 })
            var stars = ScreenItems.mainStars(root)
            var before = stars.shownBoxes()
            findChild(root, "storyList").contentY = findChild(root, "storyList").contentY + 90
            // The next frames place the stars anew, clear of the rows where they lie now.
            tryVerify(function() { return JSON.stringify(stars.shownBoxes()) !== JSON.stringify(before) }, 3000,
                      "the stars follow the content")
            waitForNoProblem(function() { return ScreenItems.starConflict(root, stars) })
            // The music button's band hides what scrolled up under it.
            verify(findChild(root, "headerBar").overContent)
        }
    }
}
