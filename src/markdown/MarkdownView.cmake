# The inline reader is widget-free and lives in the core library; the views
# that draw a text are widgets.
target_sources(zelvane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MarkdownInline.cpp ${CMAKE_CURRENT_LIST_DIR}/MarkdownInline.h
)
target_sources(zelvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MarkdownView.cpp ${CMAKE_CURRENT_LIST_DIR}/MarkdownView.h
    ${CMAKE_CURRENT_LIST_DIR}/MarkdownBlocksView.cpp ${CMAKE_CURRENT_LIST_DIR}/MarkdownBlocksView.h
    ${CMAKE_CURRENT_LIST_DIR}/MarkdownViewImage.cpp ${CMAKE_CURRENT_LIST_DIR}/MarkdownViewImage.h
    ${CMAKE_CURRENT_LIST_DIR}/MarkdownVideo.cpp ${CMAKE_CURRENT_LIST_DIR}/MarkdownVideo.h
)
