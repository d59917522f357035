# SPDX-License-Identifier: MIT
# The day of this version's release, as a time stamp: the date of the changelog and the man pages,
# and of every file in the package, so that two builds of one version are the same bytes. A
# SOURCE_DATE_EPOCH given to the build wins, as reproducible builds expect.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VELTRANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND date -u -d "${VELTRANE_RELEASE_DATE}" +%s
    OUTPUT_VARIABLE VELTRANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endif()
# The changelog's form of it (RFC 2822).
execute_process(COMMAND date -u -R -d "@${VELTRANE_SOURCE_DATE_EPOCH}"
  OUTPUT_VARIABLE VELTRANE_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
