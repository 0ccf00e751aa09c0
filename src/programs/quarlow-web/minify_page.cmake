# Puts the page's own files in the site, minified: the SCRIPTS joined in their order into
# page.js, each of the other FILES under its own name (scripts and styles minified, the rest
# as they are).
# Usage: cmake -DESBUILD=<esbuild> -DPAGE=<the page's sources> -DSITE=<the site folder>
#              -DWORK=<a folder of the build's> -DSCRIPTS=<a.js,b.js,...> -DFILES=<c.css,...>
#              -P minify_page.cmake
function(minify from to)
    execute_process(COMMAND ${ESBUILD} --minify --log-level=warning ${from} --outfile=${to}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "esbuild could not minify ${from}")
    endif()
endfunction()

string(REPLACE "," ";" scripts "${SCRIPTS}")
string(REPLACE "," ";" files "${FILES}")
set(joined ${WORK}/page.joined.js)
file(WRITE ${joined} "")
foreach(script ${scripts})
    file(READ ${PAGE}/${script} text)
    file(APPEND ${joined} "${text}\n")
endforeach()
minify(${joined} ${SITE}/page.js)
foreach(name ${files})
    if(name MATCHES "\\.(js|css)$")
        minify(${PAGE}/${name} ${SITE}/${name})
    else()
        configure_file(${PAGE}/${name} ${SITE}/${name} COPYONLY)
    endif()
endforeach()
