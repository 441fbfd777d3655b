# The message table a program links: talvexio_texts(target texts_ru|texts_ua|texts_any).
# texts_iface hands every library that uses the texts the table its program chose, so the
# table comes after all of them on the link line, however deep they sit.
function(talvexio_texts target table)
  set_target_properties(${target} PROPERTIES TALVEXIO_TEXTS ${table})
endfunction()
