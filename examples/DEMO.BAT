@echo off
rem Runs the programs on the shipped examples in a scratch folder and shows what they did.
rem Usage: DEMO.BAT [/keep] [folder of ormiva.exe and tavlin.exe]
rem /keep leaves the scratch folder in place and names it.
setlocal
set "here=%~dp0"
set "keep="
if /i "%~1"=="/keep" (
  set "keep=1"
  shift
)
rem The programs: the folder given, else the folder above this one (the ZIP), else PATH.
set "bin="
if not "%~1"=="" set "bin=%~f1\"
if "%bin%"=="" if exist "%here%..\ormiva.exe" set "bin=%here%..\"
if "%bin%"=="" (
  where ormiva.exe >nul 2>nul || (
    echo DEMO.BAT: ormiva.exe and tavlin.exe not found; give the folder that holds them
    exit /b 2
  )
)
set "work=%TEMP%\ormiva-demo-%RANDOM%%RANDOM%"
mkdir "%work%"
if not exist "%work%\" exit /b 1
pushd "%work%"

echo.
echo === tavlin: decompile a Program Manager group to editable text, and build it back
copy /y "%here%TOOLS.GRP" . >nul
echo ^> tavlin /d TOOLS.GRP TOOLS.GRI
"%bin%tavlin.exe" /d TOOLS.GRP TOOLS.GRI
type TOOLS.GRI
echo ^> tavlin /c TOOLS.GRP TOOLS.GRI
"%bin%tavlin.exe" /c TOOLS.GRP TOOLS.GRI
echo.
echo ("10": tavlin stored the new group in 1 block (1) and flushed it without error (0))
echo (TOOLS.GRb is the group as it was; TOOLS.GRP was created from TOOLS.GRI)

echo.
echo === ormiva: preview an edit of WIN.INI by STAFF.CMD, then make it
copy /y "%here%WIN.INI" . >nul
copy /y "%here%STAFF.CMD" . >nul
type STAFF.CMD
set "MAILHOST=mail1"
echo ^> ormiva /s --dry-run --diff WIN.INI STAFF.CMD
"%bin%ormiva.exe" /s --dry-run --diff WIN.INI STAFF.CMD
echo ^> ormiva /v WIN.INI STAFF.CMD
"%bin%ormiva.exe" /v WIN.INI STAFF.CMD
echo The old file is kept as WIN.bak; the new WIN.INI:
type WIN.INI

echo.
echo === ormiva: a login batch of INI/CMD pairs
copy /y "%here%PROGMAN.INI" . >nul
copy /y "%here%PROGMAN.CMD" . >nul
copy /y "%here%LOGIN.ICM" . >nul
type LOGIN.ICM
set "MAILHOST=mail2"
echo ^> ormiva /v /c LOGIN.ICM
"%bin%ormiva.exe" /v /c LOGIN.ICM
echo ^> ormiva --get WIN.INI [Mail]Server
"%bin%ormiva.exe" --get WIN.INI [Mail]Server

echo.
echo === ormiva: a refused INI file name leaves everything alone
echo ^> ormiva WIN.bak STAFF.CMD
"%bin%ormiva.exe" WIN.bak STAFF.CMD <nul
echo (exit code %ERRORLEVEL%)
echo The files of the scratch folder at the end:
dir /b

popd
if defined keep (
  echo.
  echo The files are kept in %work%
) else (
  rmdir /s /q "%work%"
)
endlocal
