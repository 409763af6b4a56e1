# Turns one documentation file into its installed HTML form: a Markdown page is rendered by
# cmark-gfm into the shared page frame, an HTML page is copied. Either way links to sibling
# ".md" pages are pointed at their ".html" renditions, so the installed set links to itself.
#
# cmake -DCMARK=cmark-gfm -DFRAME=page.html.in -DIN=guide.md -DOUT=guide.html -P RenderDoc.cmake
foreach(var IN ITEMS IN OUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RenderDoc: ${var} is not set")
    endif()
endforeach()

if(IN MATCHES "\\.md$")
    execute_process(
        COMMAND ${CMARK} --extension table --extension autolink --to html ${IN}
        OUTPUT_VARIABLE body
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "RenderDoc: ${CMARK} failed on ${IN}")
    endif()
    # The page's title is its first heading.
    if(body MATCHES "<h1>([^<]*)</h1>")
        set(title "${CMAKE_MATCH_1}")
    else()
        get_filename_component(title ${IN} NAME_WE)
    endif()
    set(page_title "${title}")
    set(page_body "${body}")
    configure_file(${FRAME} ${OUT}.tmp @ONLY)
    file(READ ${OUT}.tmp page)
    file(REMOVE ${OUT}.tmp)
else()
    file(READ ${IN} page)
endif()

# Relative links only: "guide.md" and "cli.md#options" change, "https://…/x.md" does not.
string(REGEX REPLACE "href=\"([^\":#]+)\\.md([#\"])" "href=\"\\1.html\\2" page "${page}")
file(WRITE ${OUT} "${page}")
