; The Windows game's installer, made by NSIS's makensis from the zip's own files, which
; MakeInstaller.cmake names, with the defines:
;   NAME VERSION                 the game's name and version
;   OUTFILE                      the installer to write
;   ICON                         the game's icon file
;   FILES REMOVE                 the scripts that install the zip's files and remove them
;   SHORTCUTS UNSHORTCUTS        those that make the Start menu's ways to play and remove them
;
; For every user of the machine, in Program Files, as programs are: one copy of the game for
; all, out of reach of other users' programs, and Windows asks once for an administrator. The
; game writes nothing beside itself.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
; A later installer finds the folder of the earlier one, and installs over it.
InstallDirRegKey HKLM "Software\${NAME}" "Install folder"
BrandingText "${NAME} ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define START_FOLDER "$SMPROGRAMS\${NAME}"
; The ostrelvale:// links a friend sends, as the desktop entry takes them on Linux.
!define SCHEME_KEY "Software\Classes\ostrelvale"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ostrelvale.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${NAME} ${VERSION} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${NAME}'s developers"

Section "${NAME}" game
    SetShellVarContext all
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; The shortcuts start the game in its folder, which is the working folder they are made in.
    SetOutPath "$INSTDIR"
    CreateDirectory "${START_FOLDER}"
    CreateShortcut "${START_FOLDER}\${NAME}.lnk" "$INSTDIR\ostrelvale.exe" "" \
        "$INSTDIR\ostrelvale.exe" 0
    !include "${SHORTCUTS}"

    WriteRegStr HKLM "${SCHEME_KEY}" "" "URL:${NAME} invite"
    WriteRegStr HKLM "${SCHEME_KEY}" "URL Protocol" ""
    WriteRegStr HKLM "${SCHEME_KEY}\DefaultIcon" "" "$INSTDIR\ostrelvale.exe,0"
    WriteRegStr HKLM "${SCHEME_KEY}\shell\open\command" "" '"$INSTDIR\ostrelvale.exe" "%1"'

    WriteRegStr HKLM "Software\${NAME}" "Install folder" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ostrelvale.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${NAME}'s developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${game} $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer made and nothing else: a folder the player chose may hold more.
Section "Uninstall"
    SetShellVarContext all
    !include "${UNSHORTCUTS}"
    Delete "${START_FOLDER}\${NAME}.lnk"
    RMDir "${START_FOLDER}"
    !include "${REMOVE}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${SCHEME_KEY}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\${NAME}"
SectionEnd
