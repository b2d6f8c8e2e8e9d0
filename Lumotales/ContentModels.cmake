# The content view models: listeners, My Stories transactions and publishing, log records.
target_sources(lumotales_core PRIVATE
    ContentVM.h ContentVM.cpp
    MyStoriesVM.h MyStoriesVM.cpp
    LogVM.h LogVM.cpp
    Models/Log.h Models/Log.cpp
    Models/RecordVariant.h Models/RecordVariant.cpp
    Models/RecordListModel.h Models/RecordListModel.cpp
)
