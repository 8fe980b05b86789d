# bash completion for tavix-cli                                -*- shell-script -*-
#
# Completes the commands, each command's options, the values of --sort,
# --encoding and --output-encoding, file names after --export and --known, the
# list names of --from and --to (the .txt files of the command's folder,
# without ".txt"), folders after -C and --directory, the backups restore
# takes, and file names. Names
# are looked for in the folder the -C options before the cursor name, as the
# command takes them from there. Works with and without the bash-completion
# package.

# _tavix_cli_files CUR FOLDER [-d]: the files (with -d the folders) of FOLDER
# ("" for the current one) that start with CUR.
_tavix_cli_files() {
  compopt -o filenames 2>/dev/null
  local IFS=$'\n' kind=${3:--f}
  if [[ -n $2 ]]; then
    COMPREPLY=($(cd -- "$2" 2>/dev/null && compgen "$kind" -- "$1"))
  else
    COMPREPLY=($(compgen "$kind" -- "$1"))
  fi
}

# The folder the command works in: the DIRs of -C DIR, -CDIR, --directory DIR
# and --directory=DIR before the cursor, each taken from the one before.
_tavix_cli_folder() {
  local folder= i word dir
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --) break ;;
      -C | --directory)
        ((i + 1 < COMP_CWORD)) || break
        dir=${COMP_WORDS[++i]}
        if [[ $dir == = ]]; then
          ((i + 1 < COMP_CWORD)) || break
          dir=${COMP_WORDS[++i]}
        fi ;;
      -C?*) dir=${word#-C} ;;
      *) continue ;;
    esac
    [[ $dir == \~* ]] && dir=$HOME${dir#\~}
    if [[ -z $dir ]]; then
      continue
    elif [[ $dir == /* || -z $folder ]]; then
      folder=$dir
    else
      folder=$folder/$dir
    fi
  done
  printf '%s' "$folder"
}

_tavix_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--sort=fr" reaches us as "--sort" "=" "fr" (and "--sort=" as "--sort" "=").
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W 'profile move-copy headwords restore --help --version' -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options folder
  case $command in
    profile | move-copy | headwords | restore) ;;
    *) return ;;
  esac
  folder=$(_tavix_cli_folder)
  case $prev in
    -C | --directory)
      _tavix_cli_files "$cur" "$folder" -d
      return ;;
  esac
  case $command in
    profile)
      case $prev in
        -o | --results | --stop-list | --known | --export)
          _tavix_cli_files "$cur" "$folder"
          return ;;
        -n | --lists | --coverage | --beyond | --memory)
          return ;;
        --sort)
          COMPREPLY=($(compgen -W 'alpha freq range none' -- "$cur"))
          return ;;
        --encoding)
          COMPREPLY=($(compgen -W 'auto windows-1252 utf-8' -- "$cur"))
          return ;;
        --output-encoding)
          COMPREPLY=($(compgen -W 'windows-1252 utf-8' -- "$cur"))
          return ;;
      esac
      options='-o --results -n --lists --no-list1 --no-list2 --no-list3 --no-forms
        --no-numbers --no-others --sort --batch --stop-list --ignore-angle --encoding
        --output-encoding --update --zero
        --mark --overwrite --memory --export --coverage --known --beyond --force --csv-excel
        -y --yes --no -q --quiet --wait -C --directory -h --help'
      # After "--" every word is a file.
      local i
      for ((i = 2; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
          _tavix_cli_files "$cur" "$folder"
          return
        fi
      done
      if [[ $cur != -* ]]; then
        _tavix_cli_files "$cur" "$folder"
        return
      fi
      ;;
    move-copy | headwords)
      case $prev in
        --from | --to)
          local IFS=$'\n' names=() file
          for file in "${folder:-.}"/*.[tT][xX][tT]; do
            [[ -f $file ]] || continue
            file=${file##*/}
            names+=("${file%.*}")
          done
          COMPREPLY=($(compgen -W '${names[@]}' -- "$cur"))
          return ;;
        --limit)
          return ;;
        --encoding)
          COMPREPLY=($(compgen -W 'auto windows-1252 utf-8' -- "$cur"))
          return ;;
      esac
      if [[ $command == move-copy ]]; then
        options='--from --to --greater --equal --less --limit --copy --headwords-only
          --family-totals --no-append --encoding --wait -C --directory -h --help'
      else
        options='--from --to --encoding --wait -C --directory -h --help'
      fi
      ;;
    restore)
      if [[ $cur != -* ]]; then
        # The backups: the folders of the state home's tavix/backups.
        local state=${XDG_STATE_HOME:-$HOME/.local/state} IFS=$'\n' names=() backup
        [[ $state == /* ]] || state=$HOME/.local/state
        for backup in "$state"/tavix/backups/*/; do
          [[ -f ${backup}manifest ]] && names+=("$(basename "$backup")")
        done
        COMPREPLY=($(compgen -W '${names[@]}' -- "$cur"))
        return
      fi
      options='--wait -C --directory -h --help'
      ;;
  esac
  COMPREPLY=($(compgen -W "$options" -- "$cur"))
} &&
  complete -F _tavix_cli tavix-cli

# ex: filetype=sh
