# Names a build of the page by a hash of its files, and writes index.html, which asks for each
# file by that name, and the service worker, whose cache holds those files under it.
# Usage: cmake -DPAGE=<the page's sources> -DSITE=<the site folder> -DTITLE=<the page's title>
#              -P stamp_page.cmake
# (run by the build after every change; the page's tests run it on a copy of the site to
# stand for a new build)
file(GLOB_RECURSE site_files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM site_files index.html sw.js)
list(SORT site_files)
set(hashes "")
set(cached "")
foreach(site_file ${site_files})
    file(SHA256 ${SITE}/${site_file} hash)
    string(APPEND hashes "${site_file} ${hash}\n")
    list(APPEND cached "'${site_file}'")
endforeach()
file(SHA256 ${PAGE}/index.html hash)
string(APPEND hashes "index.html ${hash}\n")
file(SHA256 ${PAGE}/sw.js hash)
string(APPEND hashes "sw.js ${hash}\n")
string(SHA256 QUARLOW_BUILD "${hashes}")
string(SUBSTRING ${QUARLOW_BUILD} 0 16 QUARLOW_BUILD)
list(JOIN cached ", " QUARLOW_FILES)
set(QUARLOW_TITLE "${TITLE}")
configure_file(${PAGE}/index.html ${SITE}/index.html @ONLY)
configure_file(${PAGE}/sw.js ${SITE}/sw.js @ONLY)
